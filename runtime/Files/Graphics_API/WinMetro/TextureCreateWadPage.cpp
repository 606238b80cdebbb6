// The data file's pages as textures: one entry per "TXTR" record, made from the head of the page
// data (the data itself is read from the data file each time the page is decoded), or a
// placeholder for a page kept in an external file that the load manager reads when it is needed.
// Page data is checked when the page is made, so a bad page fails the load with its reason
// instead of surfacing later as an empty texture.
#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "runtime/Files/Graphics_API/TexturePageDecoders.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Runner/DataFileBlobs.h"
#include "runtime/Files/Runner/DataFileFormat.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Files/Runner/DataFileTextures.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

constexpr uint32_t kMagicRaw = 0x20574152;  // "RAW "
constexpr uint32_t kMagicPng = 0x474E5089;
constexpr uint32_t kMagicFioq = 0x716F6966;  // "fioq"
constexpr uint32_t kMagic2zoq = 0x716F7A32;  // "2zoq"
constexpr uint32_t kRawHeaderSize = 16;

uint32_t ReadLE32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

bool Refuse(const WadTextureRecord& record, const char* why) {
  return Wad_Fail(Wad_Tag("TXTR"), "texture page %d: %s", record.page, why);
}

// The bytes of the page data a page is made from: the header of a compact or "RAW " image, all
// of a PNG (its size is read by running its chunks).
class PageHead {
 public:
  explicit PageHead(const WadTextureRecord& record) : size(std::min(record.dataSize, kRawHeaderSize)) {
    read = WadBlob_Read(record.dataOffset, size, first);
    if (read && size >= 4 && ReadLE32(first) == kMagicPng) {
      whole_ = WadBlob_ReadBlock(record.dataOffset, record.dataSize);
      read = whole_ != nullptr;
      size = record.dataSize;
    }
  }
  ~PageHead() { KV_FREE(whole_); }
  PageHead(const PageHead&) = delete;
  PageHead& operator=(const PageHead&) = delete;
  const uint8_t* Data() const { return whole_ ? whole_ : first; }

  bool read = false;
  uint32_t size;

 private:
  uint8_t first[kRawHeaderSize] = {};
  uint8_t* whole_ = nullptr;
};

// Whether the page data is an image of a page format whose size can be read (and, for "RAW ",
// whose pixels are all there); reports the reason when not.
bool PageDataUsable(const WadTextureRecord& record, const PageHead& head) {
  if (!head.read) return Refuse(record, "its data cannot be read from the data file");
  const uint8_t* data = head.Data();
  const uint32_t size = record.dataSize;
  char why[160];
  if (size < 4) {
    std::snprintf(why, sizeof why, "%u bytes of image data are too few for an image", size);
    return Refuse(record, why);
  }
  const uint32_t magic = ReadLE32(data);
  if (magic == kMagicRaw) {
    if (size < kRawHeaderSize) return Refuse(record, "the \"RAW \" header is cut short");
    const int32_t width = int32_t(ReadLE32(data + 4)), height = int32_t(ReadLE32(data + 8));
    if (width <= 0 || height <= 0) {
      std::snprintf(why, sizeof why, "a \"RAW \" image of %d x %d pixels", width, height);
      return Refuse(record, why);
    }
    const uint64_t bytesPerPixel = ReadLE32(data + 12) == 1 ? 2 : 4;
    const uint64_t needed = kRawHeaderSize + uint64_t(width) * uint64_t(height) * bytesPerPixel;
    if (size < needed) {
      std::snprintf(why, sizeof why,
                    "the \"RAW \" image of %d x %d pixels needs %" PRIu64 " bytes, %u are there",
                    width, height, needed, size);
      return Refuse(record, why);
    }
    return true;
  }
  if (magic == kMagicPng || magic == kMagicFioq || magic == kMagic2zoq) {
    int width = 0, height = 0;
    if (!TexturePage_ReadImageSize(data, head.size, &width, &height) || width <= 0 || height <= 0) {
      return Refuse(record, "the image's size cannot be read");
    }
    return true;
  }
  std::snprintf(why, sizeof why,
                "the image data (first bytes %02x %02x %02x %02x) is of no page format", data[0],
                data[1], data[2], data[3]);
  return Refuse(record, why);
}

void SetPlaceholderSize(TextureEntry* entry, int width, int height) {
  entry->width = entry->pageWidth = int16_t(width);
  entry->height = entry->pageHeight = int16_t(height);
  entry->reciprocalWidth = 1.0f / float(width);
  entry->reciprocalHeight = 1.0f / float(height);
}

}  // namespace

int32_t Texture_CreateFromWadPage(const WadTextureRecord& record) {
  int32_t index = -1;
  if (record.dataOffset == 0) {
    index = Texture_CreateFromData(nullptr, 0, int(record.flags & 1));
  } else {
    const PageHead head(record);
    if (!PageDataUsable(record, head)) return -1;
    index = Texture_CreateFromData(head.Data(), head.size, int(record.flags & 1));
    if (index >= 0) {
      TexturePage_ReadFromDataFile(g_TextureEntries[index]->page, record.dataOffset, record.dataSize);
    }
  }
  if (index < 0) {
    Refuse(record, "no texture could be made of it");
    return -1;
  }
  TextureEntry* entry = g_TextureEntries[index];
  entry->dataFileIndex = record.page;
  entry->groupPage = int32_t(record.groupIndex);
  entry->mipLevels = int32_t(record.keptValue);
  if (TexturePage* page = entry->page) {
    // A page made from the data file's own data takes the mip-level count as its limit.
    if (entry->mipLevels > 0) {
      page->mipLimit = entry->mipLevels;
      page->flags |= kPageMipmaps;
    }
  } else if (record.width > 0 && record.height > 0) {
    // Until the external page is read, the entry knows its size from the record.
    SetPlaceholderSize(entry, record.width, record.height);
  }
  return index;
}

void Texture_InstallDataFileCreator() { Wad_SetTextureCreator(Texture_CreateFromWadPage); }
