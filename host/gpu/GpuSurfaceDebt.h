// A surface a changed frame draws anew (cleared, then drawn on) and then shows only in part (a
// band of a cache surface of which the view shows a few rows) is drawn only where the frame's
// reads of it can sample: the rest of it is owed. The record that drew it is kept, and the owed
// texels are drawn from it (the surface drawn again whole, as that record drew it) before
// anything could see them: a call that reads the surface other than the ones that read it then, a
// draw on it that does not clear it first, a read-back, an upload into it or into a texture its
// calls read, a call that runs at once. A frame that clears it before anything else writes it
// anew: the debt is dropped.
#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace host::gpu {

struct DeviceContext;
struct FrameRecord;
struct FrameRecorder;
struct Object;
struct Texture2D;

struct SurfaceDebt {
  Texture2D* target = nullptr;
  // The record that drew it; while it is the kept one, `record` is null and `keptBytes` its calls'
  // storage.
  std::shared_ptr<FrameRecord> record;
  const uint8_t* keptBytes = nullptr;
  std::vector<uint64_t> readers;  // the calls that read it (their hashes)
  std::vector<std::pair<const Object*, uint64_t>> sources;  // textures its calls read, with their writes
  uint64_t writes = 0;  // the target's, after the run that left it owed
};

// The record just run left `target` drawn only where `readers` (hashes of its calls reading it)
// can sample it; `sources`: the textures its calls read. The record becomes the kept one.
void OweSurface(DeviceContext* c, const FrameRecord& f, Texture2D* target, std::vector<uint64_t> readers,
                const std::vector<Texture2D*>& sources);
// The debt on the texture, if any.
SurfaceDebt* DebtOn(DeviceContext* c, const Object* texture);
// True when a debt's surface is the object or its calls read it.
bool DebtsTouch(const DeviceContext* c, const Object* object);
// Draws the owed texels of the debts on `texture` (null: of every debt) and drops them; the
// bound state and buffers stay as they were.
void PaySurfaceDebts(DeviceContext* c, const Object* texture);
// The surface is written anew before anything reads it: nothing is owed any more.
void DropSurfaceDebt(DeviceContext* c, const Object* texture);
// Before a record touching debts' surfaces runs whole: pays each it reads or draws on in part,
// drops each it writes anew.
void SettleDebtsBeforeRun(DeviceContext* c, const FrameRecord& f);
// The kept record is about to be dropped: the debts whose calls it holds keep it.
void KeepOwingRecord(FrameRecorder* r, FrameRecord& kept);
void DropAllSurfaceDebts(FrameRecorder* r);

}  // namespace host::gpu
