// Program entry of kvrun. Until the start-up sequence lands it prints the start-up banner.
#include <cstdio>

int main(int, char**) {
  std::printf("KV runtime 0.1.0: start-up not yet built\n");
  return 0;
}
