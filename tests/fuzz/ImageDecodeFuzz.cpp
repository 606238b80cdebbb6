// libFuzzer target of the page and image decoders: the input goes to the compact-image, PNG,
// JPEG and GIF readers, each from a block of exactly the input's size, and to the sprite loader
// that sprite_add runs on a file or a download. Run by hand (clang, best in the sanitizer build):
//   <build>/tests/fuzz/fuzz_image_decode [corpus folder] tests/fuzz/images
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "runtime/Files/Graphics_API/CompactImage.h"
#include "runtime/Files/Graphics_API/ImageGIF.h"
#include "runtime/Files/Graphics_API/ImageJPEG.h"
#include "runtime/Files/Graphics_API/ImagePNG.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Platform/MemoryManager.h"
#include "tests/fuzz/FuzzTarget.h"

KV_FUZZ_TARGET(image_decode) {
  if (size > 1 << 20) return 0;
  uint8_t* exact = static_cast<uint8_t*>(std::malloc(size + 1));
  if (size) std::memcpy(exact, data, size);
  const uint32_t n = uint32_t(size);
  int w, h;
  KV_FREE(CompactImage_Decode(exact, n, &w, &h));
  {
    // Band by band, as pages are uploaded: bands of 3 rows and a last short one.
    CompactImageRows rows(exact, n);
    if (rows.Width() > 0 && size_t(rows.Width()) * 3 <= (size_t(1) << 16)) {
      uint8_t* band = static_cast<uint8_t*>(KV_ALLOC(size_t(rows.Width()) * 3 * 4));
      for (int top = 0; top < rows.Height() && rows.Next(band, std::min(3, rows.Height() - top)); top += 3) {
      }
      KV_FREE(band);
    }
  }
  KV_FREE(PNG_DecodeOwned(exact, n, &w, &h, true));
  KV_FREE(JPEG_DecodeImage(exact, n, &w, &h));
  KV_FREE(ReadGIF(exact, n, &w, &h));
  {
    CSprite sprite;
    sprite.LoadFromEncoded(exact, n, 2, true, false, false, 0, 0, true);
  }
  std::free(exact);
  return 0;
}
