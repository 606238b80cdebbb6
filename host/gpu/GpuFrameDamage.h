// A changed frame drawn again only where it differs from the last one. The targets hold what the
// kept record drew; the next record's clears, draws and copies are matched in order with the
// kept one's (the same call over the same state, vertices and textures draws the same texels).
// Where a call has no partner, the texels it covers (old and new: their clip-space positions
// captured as the vertex stage gives them) may differ, and so may whatever a later call draws
// from a texture so changed. A draw whose partner differs only in its vertices or in what feeds
// its vertex stage alone (a clock in a vertex-stage global) differs only in the triangles whose
// captured outputs (every one the pixel stage reads) differ; a list of triangles that gained or
// lost some (a batch with a sprite more or less) differs only between its longest start and end in
// common with its partner. Only that area of each target is cleared and drawn again, the rest
// is left as it is: the picture equals the whole record's. A draw runs only within the rectangles
// of that area it meets (its bounds captured once, or taken from the call it matches).
//
// A target that one call changes over most of it every frame (a darkness laid over the view from
// a surface made afresh) keeps its picture just before that call aside: the calls under it are
// then drawn again only where they changed, the picture kept aside giving the rest.
//
// A target whose calls are all the last frame's and read, of what changed, one texture drawn
// again over most of it (the view, under a layer of lights whose rims breathe, most of them under
// other lights; the window's picture of the view) is drawn again only within the runs of small
// tiles where that texture's picture differs from the one it held after the last look: read back
// once it is finished and compared. On a target with a layer kept under, the calls under it draw
// again where they changed and the compare waits for the layer's call. The window shows again only
// those runs.
//
// A surface the frame clears and draws again whole, then reads only in part by draws that sample
// it (a cache surface of which the view shows a band), is drawn only where those draws can
// sample; the rest is drawn from the record when anything could see it (GpuSurfaceDebt.h).
//
// Each target must be written whole before the record reads it and read only once it is
// finished, each draw must write one colour target and no depth, and no buffer may keep part of
// what an earlier frame wrote: else the record runs whole.
#pragma once

namespace host::gpu {

struct DeviceContext;
struct FrameRecord;

// What a look learnt of the record it drew in part (its calls as read, the outputs it captured of
// them), for the next look, when that record is the kept one: it is not read or run again to
// capture what it already gave. Owned by the recorder.
struct LookMemo;
LookMemo* NewLookMemo();
void FreeLookMemo(LookMemo* memo);
// The kept record ran whole or was dropped: the memo no longer tells of it.
void ForgetLook(LookMemo* memo);

// Runs `next` only where it differs from `kept`, whose picture the targets hold; false (having
// run nothing) when it cannot tell, and the caller runs `next` whole. `worth` is set false when
// the look saved little: most calls changed, or the area drawn again covered most of a target.
// `memo` (may be null): what the last look left of `kept`; it then holds what this one learnt of
// `next`.
bool RedrawChanged(DeviceContext* c, const FrameRecord& kept, const FrameRecord& next, LookMemo* memo,
                   bool* worth);

}  // namespace host::gpu
