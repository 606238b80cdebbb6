// Custom attachments: region attachments made at run time from sprite frames, each with a
// one-page atlas of its own on the frame's texture (borrowed, never freed here), and the choice
// of the attachment a slot shows (skins first, then the custom attachments).
#include <cstring>

#include "runtime/Files/Animation/SkeletonAnimation_Class.h"
#include "runtime/Files/Animation/SkeletonKit.h"
#include "runtime/Files/Animation/SkeletonPages.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureAccess.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Platform/Console.h"

namespace {

// Frees one custom attachment together with its own atlas. The page record was allocated by
// AddAttachment and belongs to that atlas alone; the texture it names is borrowed and stays
// loaded. Any slot still showing the attachment must be repointed first, or it would hold a freed
// pointer.
void DisposeCustom(spAtlas* atlas, spAttachment* attachment) {
  if (atlas != nullptr && !atlas->pages.empty()) {
    delete static_cast<SkeletonPageTexture*>(atlas->pages[0].rendererObject);
    // Cleared so that the atlas, when disposed below, no longer holds a pointer to the deleted
    // record.
    atlas->pages[0].rendererObject = nullptr;
  }
  spAtlas_dispose(atlas);
  spAttachment_dispose(attachment);
}

// Every slot showing `from` shows `to` (null: nothing).
void Repoint(spSkeleton* skeleton, const spAttachment* from, spAttachment* to) {
  for (spSlot& s : skeleton->slots) {
    if (s.attachment == from) s.attachment = to;
  }
}

}  // namespace

// Linear search whose index is valid for both customAttachments and customAtlases, since the two
// lists are kept in step. A null name never enters the loop and gives -1. AddAttachment keeps
// names unique, so the first match is the only one.
int32_t CSkeletonInstance::FindCustom(const char* name) const {
  for (int32_t i = 0; name != nullptr && i < int32_t(customAttachments.size()); ++i) {
    if (customAttachments[size_t(i)]->name == name) return i;
  }
  return -1;
}

bool CSkeletonInstance::AddSpriteAttachment(const char* name, const CSprite* sprite, int32_t image, float xorigin,
                                            float yorigin, float xscale, float yscale, float rotation, uint32_t colour,
                                            float alpha, bool replace) {
  if (sprite->entryCount <= 0 || sprite->frameEntries == nullptr) {
    if (g_ReleaseConsole) g_ReleaseConsole->Output("ERROR: Sprite '%s' is not valid for use as an attachment\n", sprite->name);
    return false;
  }
  // Frame numbers past the end wrap round: image 5 of a sprite with 4 entries takes entry 1.
  TPageEntry* entry = sprite->frameEntries[image % sprite->entryCount];
  const TextureEntry* texture = entry != nullptr ? Texture_Get(entry->textureIndex) : nullptr;
  if (texture == nullptr) return false;
  // Cropping only brings a warning; the attachment is still made, from the cropped source
  // rectangle.
  if (entry->sourceWidth != entry->boundingWidth || entry->sourceHeight != entry->boundingHeight) {
    if (g_DebugConsole) {
      g_DebugConsole->Output("WARNING: Sprite '%s' is cropped, sprites used by Spine must be uncropped\n", sprite->name);
    }
  }
  // Turns texel positions into texture coordinates: with a reciprocalWidth of 1/1024, a sourceX of
  // 256 and a sourceWidth of 128 give left 0.25 and right 0.375.
  const float rw = texture->reciprocalWidth, rh = texture->reciprocalHeight;
  // The entry's target offset is taken off the origin, so an xorigin of 16 with a targetX of 4
  // passes x = 12. The sprite's name serves as region name and path.
  return AddAttachment(name, sprite->name, entry->textureIndex, entry->sourceWidth, entry->sourceHeight,
                       float(entry->sourceX) * rw, float(entry->sourceY) * rh,
                       float(entry->sourceX + entry->sourceWidth) * rw, float(entry->sourceY + entry->sourceHeight) * rh,
                       xorigin - float(entry->targetX), yorigin - float(entry->targetY), xscale, yscale, rotation,
                       colour, alpha, replace);
}

bool CSkeletonInstance::AddAttachment(const char* name, const char* region, int32_t texture, int32_t width,
                                      int32_t height, float left, float top, float right, float bottom, float x,
                                      float y, float xscale, float yscale, float rotation, uint32_t colour, float alpha,
                                      bool replace) {
  if (skeleton == nullptr) return false;
  // Settled before anything is allocated, so a refused duplicate has nothing to clean up.
  const int32_t existing = FindCustom(name);
  if (existing >= 0 && !replace) {
    Error_Report("Custom attachment with name '%s' already exists", name);
    return false;
  }
  auto* atlas = new spAtlas();
  spAtlasPage page;
  page.name = region;
  const TextureEntry* t = Texture_Get(texture);
  // The page takes the size of the whole texture page; the region's own size stands in when the
  // texture index finds no entry.
  page.width = t != nullptr ? t->pageWidth : width;
  page.height = t != nullptr ? t->pageHeight : height;
  page.rendererObject = new SkeletonPageTexture{nullptr, texture, 1};
  atlas->pages.push_back(page);
  spAtlasRegion r;
  r.name = region;
  r.width = r.originalWidth = width, r.height = r.originalHeight = height;
  r.u = left, r.v = top, r.u2 = right, r.v2 = bottom;
  atlas->regions.push_back(r);
  auto* a = new spAttachment();
  a->name = name, a->path = region;
  // These pointers lead into the atlas's vectors, so they are taken only after both push_back
  // calls. Adding another page or region to this atlas later could move the elements and leave the
  // attachment dangling.
  a->region = &atlas->regions[0];
  a->page = &atlas->pages[0];
  a->width = float(width), a->height = float(height), a->x = x, a->y = y;
  a->scaleX = xscale, a->scaleY = yscale, a->rotation = rotation;
  // Red is the low byte of colour: 0xFF8000 gives r 0, g 128/255 (about 0.5) and b 1. Alpha comes
  // from its own parameter, and the top byte of colour is ignored.
  a->color = spColor{float(colour & 0xFF) / 255.0f, float((colour >> 8) & 0xFF) / 255.0f,
                     float((colour >> 16) & 0xFF) / 255.0f, alpha};
  // Must follow the size, position, scale and rotation set above, as the corner offsets are
  // computed from them.
  spRegionAttachment_updateOffset(a);
  // A replacement keeps its index in both lists. Slots showing the old attachment move to the new
  // one before the old one is freed, so the change shows at once and no slot is left pointing at
  // freed memory.
  if (existing >= 0) {
    Repoint(skeleton, customAttachments[size_t(existing)], a);
    DisposeCustom(customAtlases[size_t(existing)], customAttachments[size_t(existing)]);
    customAttachments[size_t(existing)] = a;
    customAtlases[size_t(existing)] = atlas;
  } else {
    customAttachments.push_back(a);
    customAtlases.push_back(atlas);
  }
  return true;
}

// Slots showing the attachment become empty rather than going back to what they showed before.
// Both lists are erased at the same index to keep attachment and atlas paired.
bool CSkeletonInstance::RemoveAttachment(const char* name) {
  const int32_t i = FindCustom(name);
  if (i < 0) return false;
  if (skeleton != nullptr) Repoint(skeleton, customAttachments[size_t(i)], nullptr);
  DisposeCustom(customAtlases[size_t(i)], customAttachments[size_t(i)]);
  customAttachments.erase(customAttachments.begin() + i);
  customAtlases.erase(customAtlases.begin() + i);
  return true;
}

// Slots are not repointed here, unlike in RemoveAttachment, so a slot that showed one of these
// attachments must not be drawn or read until it is set again or the skeleton is gone.
void CSkeletonInstance::FreeCustomAttachments() {
  for (size_t i = 0; i < customAttachments.size(); ++i) DisposeCustom(customAtlases[i], customAttachments[i]);
  customAttachments.clear();
  customAtlases.clear();
}

// Looks through every skin of the data, not just the one in use. Custom attachments belong to no
// slot, so the last check goes by name alone and can succeed even for an unknown slot.
bool CSkeletonInstance::FindAttachment(const char* slot, const char* name, bool customOnly) const {
  if (!customOnly && skeletonData != nullptr && slot != nullptr) {
    const int index = spSkeletonData_findSlotIndex(skeletonData, slot);
    for (const spSkin* s : skeletonData->skins) {
      if (index >= 0 && spSkin_getAttachment(s, index, name)) return true;
    }
  }
  return FindCustom(name) >= 0;
}

void CSkeletonInstance::SetAttachment(const char* slot, const char* name, bool customOnly) {
  const char* a = name ? name : "";
  const char* sl = slot ? slot : "";
  if (skeleton == nullptr) {
    if (g_DebugConsole) {
      g_DebugConsole->Output("Skeleton instance invalid - attempting to set attachment \"%s\" on slot \"%s\"\n", a, sl);
    }
    return;
  }
  // Applies even to a custom attachment or to clearing the slot: without a current skin nothing
  // changes.
  if (skeleton->skin == nullptr) {
    if (g_DebugConsole) {
      g_DebugConsole->Output("Skeleton instance has no skin set so cannot set attachment \"%s\" on slot \"%s\"\n", a, sl);
    }
    return;
  }
  const int index = slot ? spSkeletonData_findSlotIndex(skeletonData, slot) : -1;
  if (index < 0) return;
  spSlot& s = skeleton->slots[size_t(index)];
  if (name == nullptr) {
    s.attachment = nullptr;
    return;
  }
  spAttachment* found = nullptr;
  if (!customOnly) {
    // The current skin wins over the data's other skins, and those win over a custom attachment of
    // the same name. With customOnly the search starts at the custom ones, which is how a custom
    // attachment sharing a skin's name can be reached.
    found = spSkin_getAttachment(skeleton->skin, index, name);
    for (size_t i = 0; found == nullptr && i < skeletonData->skins.size(); ++i) {
      found = spSkin_getAttachment(skeletonData->skins[i], index, name);
    }
  }
  if (found == nullptr) {
    const int32_t custom = FindCustom(name);
    if (custom >= 0) found = customAttachments[size_t(custom)];
  }
  // A name found nowhere leaves the slot showing what it did; only a null name empties it.
  if (found != nullptr) s.attachment = found;
}
