// gauss(mean, deviation): a normally distributed number (the polar method), from the game's
// random generator.
#include <cmath>

#include "runtime/Files/Code/KSL.h"

KV_FUNCTION(random);

KV_SCRIPT(gauss) {
  double x1 = 0, w = 0;
  do {
    x1 = ksl.Call(f_random, 2).Real() - 1;
    const double x2 = ksl.Call(f_random, 2).Real() - 1;
    w = x1 * x1 + x2 * x2;
  } while (!(w > 0 && w < 1));
  w = std::sqrt(-2 * std::log(w) / w);
  return args[0].Real() + args[1].Real() * x1 * w;
}
