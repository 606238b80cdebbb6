// Names into ds_lists (sprite data and slot data), the atlas pages, and the attachment a slot shows.
#include <cstring>
#include <vector>

#include "runtime/Files/Animation/SkeletonAnimation_Class.h"
#include "runtime/Files/Animation/SkeletonKit.h"
#include "runtime/Files/Animation/SkeletonPages.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Support/DSEntryPoints.h"
#include "runtime/Files/Support/DSList.h"
#include "runtime/Files/Support/DSTables.h"

namespace {

// An unknown list id is ignored, and that return comes before the string value is made, so there
// is nothing to release.
void AddName(int32_t list, const std::string& name) {
  CDS_List* l = DS_FindList(list);
  if (l == nullptr) return;
  RValue v{};
  RValue_SetString(&v, name.c_str());
  l->Add(&v);
  RValue_FreeIfRef(&v);
}

// Makes one new map for each slot and hands it to the list; an empty attachment name is stored as
// "(none)".
void AddSlotMap(int32_t list, const std::string& name, const std::string& bone, const std::string& attachment) {
  const int32_t map = DS_MapCreateIndex(0);
  DS_MapAddString(map, "name", name.c_str());
  DS_MapAddString(map, "bone", bone.c_str());
  DS_MapAddString(map, "attachment", attachment.empty() ? "(none)" : attachment.c_str());
  DS_ListAddMap(list, map);
}

}  // namespace

// Like the three listings after it, appends in data order to what the list already holds, and adds
// nothing when no data was loaded.
void CSkeletonSprite::ListAnimations(int32_t list) const {
  if (data) for (const spAnimation& a : data->animations) AddName(list, a.name);
}
void CSkeletonSprite::ListBones(int32_t list) const {
  if (data) for (const spBoneData& b : data->bones) AddName(list, b.name);
}
void CSkeletonSprite::ListSkins(int32_t list) const {
  if (data) for (const spSkin* s : data->skins) AddName(list, s->name);
}
void CSkeletonSprite::ListSlots(int32_t list) const {
  if (data) for (const spSlotData& s : data->slots) AddName(list, s.name);
}
// Reports the setup pose: the attachment is the one named in the data, whatever an instance shows
// at the moment.
void CSkeletonSprite::ListSlotData(int32_t list) const {
  if (data == nullptr) return;
  for (const spSlotData& s : data->slots) AddSlotMap(list, s.name, data->bones[size_t(s.bone)].name, s.attachmentName);
}

int32_t CSkeletonSprite::CountAtlasPages() const { return atlas != nullptr ? int32_t(atlas->pages.size()) : 0; }

// A page number outside the atlas falls back to page 0, so page 5 of a two-page atlas gives the
// first page's texture. The result is -1 without an atlas, without pages, or when the page has no
// renderer record.
int32_t CSkeletonSprite::GetAtlasPageTexture(int32_t page) const {
  if (atlas == nullptr || atlas->pages.empty()) return -1;
  if (page <= 0 || size_t(page) >= atlas->pages.size()) page = 0;
  const auto* r = static_cast<const SkeletonPageTexture*>(atlas->pages[size_t(page)].rendererObject);
  if (r == nullptr) return -1;
  // A page from the data file has an entry and uses that entry's texture; a page loaded from an
  // image file has only its own texture id.
  return r->entry != nullptr ? r->entry->textureIndex : r->texture;
}

// The live counterpart of ListSlotData: attachments come from the slots as they are now, including
// changes made by skins.
void CSkeletonInstance::FillSlotData(int32_t list) const {
  if (skeleton == nullptr) return;
  for (const spSlot& s : skeleton->slots) {
    AddSlotMap(list, s.data->name, skeleton->bones[size_t(s.bone)].data->name, s.attachment ? s.attachment->name : "");
  }
}

// The text belongs to the attachment, so the pointer is good only while that attachment lives. An
// unknown slot and an empty slot both give "".
const char* CSkeletonInstance::GetSlotAttachmentName(const char* slot) const {
  if (skeleton == nullptr || slot == nullptr) return "";
  const int index = spSkeletonData_findSlotIndex(skeletonData, slot);
  if (index < 0 || skeleton->slots[size_t(index)].attachment == nullptr) return "";
  return skeleton->slots[size_t(index)].attachment->name.c_str();
}

namespace {

// Strictly inside a convex or concave polygon given as consecutive (x, y): on the inner side of
// every edge (the winding decides which side is inner).
bool StrictlyInside(const float* v, int32_t points, float px, float py) {
  float sign = 0;
  for (int32_t i = 0; i < points; ++i) {
    const int32_t j = (i + 1) % points;
    // Cross product of the edge with the vector from its start to the point; the sign tells the
    // side. For the square (0,0), (10,0), (10,10), (0,10) and the point (5,5) each edge gives 50,
    // so the signs agree.
    const float cross = (v[j * 2] - v[i * 2]) * (py - v[i * 2 + 1]) - (v[j * 2 + 1] - v[i * 2 + 1]) * (px - v[i * 2]);
    // Zero puts the point on the edge's line, which does not count as inside: (5,0) on that square
    // is rejected at the first edge.
    if (cross == 0) return false;
    if (sign == 0) sign = cross;
    else if ((cross > 0) != (sign > 0)) return false;
  }
  return true;
}

}  // namespace

void CSkeletonInstance::FindSlotsAtPoint(CInstance* instance, float f, float x, float y, float xscale, float yscale,
                                         float a, float px, float py, int32_t list) {
  if (skeleton == nullptr) return;
  // The bones must be posed for the given frame and placement first, since the tests below compare
  // px and py with world vertices.
  UpdatePose(f, x, y, xscale, yscale, a, instance, nullptr);
  std::vector<float> world;
  // Runs from the end of the draw order, so the slot drawn last comes first in the list.
  for (size_t k = skeleton->drawOrder.size(); k-- > 0;) {
    const spSlot& slot = skeleton->slots[size_t(skeleton->drawOrder[k])];
    const spAttachment* at = slot.attachment;
    if (at == nullptr) continue;
    bool hit = false;
    if (at->type == SP_ATTACHMENT_REGION) {
      float v[8];
      spRegionAttachment_computeWorldVertices(at, &skeleton->bones[size_t(slot.bone)], v);
      hit = StrictlyInside(v, 4, px, py);
    } else if (at->type == SP_ATTACHMENT_BOUNDING_BOX || at->type == SP_ATTACHMENT_MESH) {
      // One buffer serves all slots and is resized before each use.
      world.resize(size_t(at->worldVerticesLength));
      spVertexAttachment_computeWorldVertices(at, skeleton, &slot, world.data());
      if (at->type == SP_ATTACHMENT_BOUNDING_BOX) {
        hit = StrictlyInside(world.data(), at->worldVerticesLength / 2, px, py);
      } else {
        // A mesh is tested triangle by triangle and stops at the first hit. The indices count
        // vertices, so doubling one gives the position of its x. An incomplete group of indices at
        // the end is ignored.
        for (size_t t = 0; t + 2 < at->triangles.size() && !hit; t += 3) {
          const float tri[6] = {world[at->triangles[t] * 2u], world[at->triangles[t] * 2u + 1],
                                world[at->triangles[t + 1] * 2u], world[at->triangles[t + 1] * 2u + 1],
                                world[at->triangles[t + 2] * 2u], world[at->triangles[t + 2] * 2u + 1]};
          hit = StrictlyInside(tri, 3, px, py);
        }
      }
    }
    if (hit) AddName(list, slot.data->name);
  }
}

// The first animation is the first in data order; without data or animations the duration is 0.
float CSkeletonSprite::FirstAnimationDuration() const {
  return data != nullptr && !data->animations.empty() ? data->animations[0].duration : 0;
}
