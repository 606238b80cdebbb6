/*
 * Keeps the table of on-screen keys and turns touches on them into ordinary key and button input.
 * VirtualKey_Test maps each fresh contact into GUI space, collects the slots it hits as a bit
 * mask, and compares that with the mask of the previous test to set pressed, held or released
 * flags in the input frame. VirtualKey_Draw maps the other way, from GUI rectangles to back-buffer
 * quads. Both do nothing without a table, and the matrix, GUI size and drawing come from optional
 * hooks.
 */
#include "runtime/Files/IO/VirtualKeyTable.h"

#include <cstring>

#include "runtime/Files/Graphics/WindowViews.h"
#include "runtime/Files/IO/InputSeams.h"
#include "runtime/Files/IO/InputState.h"
#include "runtime/Platform/MemoryManager.h"

VirtualKeyTable g_VirtualKeys;

namespace {

constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

bool InUse(const VirtualKeyRecord& r) { return (r.flags & VIRTUAL_KEY_IN_USE) != 0; }

uint32_t HitMask(const float* m) {
  uint32_t hits = 0;
  // Each slot owns one bit of the mask, so slots from VIRTUAL_KEY_HIT_SLOTS upwards cannot be hit,
  // though they can still be drawn.
  const int32_t hitSlots =
      g_VirtualKeys.count < VIRTUAL_KEY_HIT_SLOTS ? g_VirtualKeys.count : VIRTUAL_KEY_HIT_SLOTS;
  for (TouchPointer& contact : g_InputFramePointers) {
    if (contact.state >= 0) continue;
    // Elements 12 and 13 are the translation. With m[0] = 0.5, m[4] = 0 and m[12] = 10, a contact
    // at x = 300 lands at 160.
    const int32_t gx = int32_t(contact.x * m[0] + contact.y * m[4] + m[12]);
    const int32_t gy = int32_t(contact.x * m[1] + contact.y * m[5] + m[13]);
    for (int32_t i = 0; i < hitSlots; ++i) {
      const VirtualKeyRecord& r = g_VirtualKeys.records[i];
      // Right and bottom edges are exclusive: a key from 10 to 20 is hit at 19 but not at 20, so
      // keys that share an edge are not both hit. Overlapping keys are all hit by the same
      // contact.
      if (InUse(r) && gx >= r.left && gx < r.right && gy >= r.top && gy < r.bottom)
        hits |= 1u << i;
    }
    contact.state = 0;  // each contact counts once per copy of the pointer table
  }
  return hits;
}

// Sets one of the three frame flags of the key or button a record drives. Keys outside 0..255
// and buttons outside 1..5 drive nothing.
void Drive(const VirtualKeyRecord& r, bool pressed, bool held, bool released) {
  InputFrameState& f = g_InputFrame;
  // A nonzero key takes precedence: the button is then ignored, even when the key is out of range.
  if (r.key != 0) {
    if (!IO_IsKey(r.key)) return;
    if (pressed) f.keyPressed[r.key] = 1;
    if (held) f.keyHeld[r.key] = 1;
    if (released) f.keyReleased[r.key] = 1;
  } else {
    if (!IO_IsButton(r.button)) return;
    // Buttons count from 1 and the arrays from 0; the flags go to row 0.
    const int32_t b = r.button - 1;
    if (pressed) f.buttonPressed[0][b] = 1;
    if (held) f.buttonHeld[0][b] = 1;
    if (released) f.buttonReleased[0][b] = 1;
  }
}

}  // namespace

void VirtualKey_CreateTable() {
  if (!g_VirtualKeys.records)
    g_VirtualKeys.records = static_cast<VirtualKeyRecord*>(
        KV_ALLOC_CLEAR(sizeof(VirtualKeyRecord) * VIRTUAL_KEY_CAPACITY));
  // An existing block is reused, so it must be cleared here as well; calling this again resets all
  // the keys.
  std::memset(g_VirtualKeys.records, 0, sizeof(VirtualKeyRecord) * VIRTUAL_KEY_CAPACITY);
  for (int32_t i = 0; i < VIRTUAL_KEY_CAPACITY; ++i) g_VirtualKeys.records[i].index = int16_t(i);
  g_VirtualKeys.count = VIRTUAL_KEY_CAPACITY;
  g_VirtualKeys.previousHits = 0;
}

void VirtualKey_FreeTable() {
  KV_FREE(g_VirtualKeys.records);
  g_VirtualKeys = VirtualKeyTable{};
}

VirtualKeyRecord* VirtualKey_FindFree() {
  for (int32_t i = 0; g_VirtualKeys.records && i < g_VirtualKeys.count; ++i) {
    // Free means no flag at all, which is stricter than InUse: a record with only some other flag
    // set is not handed out.
    if (g_VirtualKeys.records[i].flags == 0) return &g_VirtualKeys.records[i];
  }
  return nullptr;
}

void VirtualKey_Delete(int32_t slot) {
  // Clearing the flags is enough to free a slot and hide it. The rectangle and index stay, and
  // count does not shrink, so the other slots keep their positions.
  if (g_VirtualKeys.records && slot >= 0 && slot < g_VirtualKeys.count)
    g_VirtualKeys.records[slot].flags = 0;
}

void VirtualKey_ClearAll() {
  for (int32_t i = 0; g_VirtualKeys.records && i < g_VirtualKeys.count; ++i)
    g_VirtualKeys.records[i].flags = 0;
}

void VirtualKey_Test() {
  if (!g_VirtualKeys.records) return;
  const float* m = g_VirtualKeyHooks.guiMatrix ? g_VirtualKeyHooks.guiMatrix() : nullptr;
  const uint32_t hits = HitMask(m ? m : kIdentity);
  // With previous hits 011 and current hits 110 the change is 101: slot 0 is released, slot 1 is
  // held and slot 2 is pressed.
  const uint32_t changed = hits ^ g_VirtualKeys.previousHits;
  const int32_t hitSlots =
      g_VirtualKeys.count < VIRTUAL_KEY_HIT_SLOTS ? g_VirtualKeys.count : VIRTUAL_KEY_HIT_SLOTS;
  for (int32_t i = 0; i < hitSlots; ++i) {
    const VirtualKeyRecord& r = g_VirtualKeys.records[i];
    if (!InUse(r)) continue;
    const bool hit = (hits >> i) & 1, change = (changed >> i) & 1;
    Drive(r, hit && change, hit && !change, !hit && change);
  }
  g_VirtualKeys.previousHits = hits;
}

void VirtualKey_Draw() {
  if (!g_VirtualKeys.records || !g_VirtualKeyHooks.drawWhiteQuads) return;
  int32_t guiWidth = -1, guiHeight = -1, backWidth, backHeight, ox, oy;
  if (g_VirtualKeyHooks.guiSize) g_VirtualKeyHooks.guiSize(&guiWidth, &guiHeight);
  Window_GetBackBufferSize(&backWidth, &backHeight);
  // -1 means that no GUI size was given, and the back buffer's size takes its place. Zero or
  // negative sizes end the draw before the divisions below.
  if (guiWidth == -1) guiWidth = backWidth;
  if (guiHeight == -1) guiHeight = backHeight;
  if (guiWidth <= 0 || guiHeight <= 0) return;
  Window_GetLetterboxMargins(&ox, &oy);
  // The GUI fills the back buffer less a margin on both sides. For a width of 1280, a margin of
  // 160 and a GUI width of 640, the scale is 1.5, and a left edge of 100 is drawn at 160 + 150 =
  // 310.
  const float scaleX = float(backWidth - 2 * ox) / float(guiWidth);
  const float scaleY = float(backHeight - 2 * oy) / float(guiHeight);
  VirtualKeyQuad quads[VIRTUAL_KEY_CAPACITY];
  int32_t count = 0;
  for (int32_t i = 0; i < g_VirtualKeys.count; ++i) {
    const VirtualKeyRecord& r = g_VirtualKeys.records[i];
    // Only the visible flag matters here; whether the key is in use is not tested.
    if (!(r.flags & VIRTUAL_KEY_VISIBLE)) continue;
    quads[count++] = VirtualKeyQuad{ox + r.left * scaleX, oy + r.top * scaleY,
                                    ox + r.right * scaleX, oy + r.bottom * scaleY};
  }
  if (count > 0) g_VirtualKeyHooks.drawWhiteQuads(quads, count);
}
