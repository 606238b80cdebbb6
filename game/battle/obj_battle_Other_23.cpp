// obj_battle, User event 13: builds the necromancer's death picture `arr_necrodeath`, 80 rows of
// 84 colours (0 for an empty cell), each row an array of its own. The finale's upkeep raises it
// once; the burst of User event 14 turns every coloured cell into a pixel particle.
#include <vector>

#include "game/battle/NecromancerPicture.h"
#include "runtime/Files/Code/KSL.h"

KV_VARIABLE(arr_necrodeath);

namespace {

// The array literal's built-in: one argument per element.
const ksl::Name f_new_array("@@NewKSLArray@@", CODE_NAME_FUNCTION);

// The arrays the picture is made of belong to the literal, not to the instance that runs it, as
// every array literal's do: this token is the literal's owner.
constexpr char kPictureOwner = 0;

// Makes the literal's token the current array owner for one scope.
class LiteralOwner {
 public:
  LiteralOwner() {
    KVC_SaveArrayOwner(&saved_);
    g_CurrentArrayOwner = reinterpret_cast<uintptr_t>(&kPictureOwner);
  }
  ~LiteralOwner() { KVC_RestoreArrayOwner(&saved_); }
  LiteralOwner(const LiteralOwner&) = delete;
  LiteralOwner& operator=(const LiteralOwner&) = delete;

 private:
  uintptr_t saved_;
};

static_assert(sizeof(ksl::Value) == sizeof(RValue), "a block of values passes as a block of RValues");

double CellValue(char cell) {
  return cell == '.' ? 0.0 : double(battle::kNecroPalette[cell - 'a']);
}

}  // namespace

KV_OBJECT_EVENT(obj_battle, Other, 23) {
  using battle::kNecroPictureHeight;
  using battle::kNecroPictureWidth;
  const LiteralOwner owner;
  ksl::Member slot = ksl.self[v_arr_necrodeath];
  // The cells row by row, then the rows.
  constexpr int32_t kCells = kNecroPictureWidth * kNecroPictureHeight;
  std::vector<ksl::Value> block(kCells + kNecroPictureHeight);
  for (int32_t r = 0; r < kNecroPictureHeight; ++r) {
    const char* row = battle::kNecroPictureRows[r];
    for (int32_t c = 0; c < kNecroPictureWidth; ++c) block[r * kNecroPictureWidth + c] = CellValue(row[c]);
  }
  KVObjectBase* self = ksl.self.Object();
  KVObjectBase* other = ksl.other.Object();
  for (int32_t r = 0; r < kNecroPictureHeight; ++r) {
    KVC_CallBuiltinArray(self, other, block[kCells + r].Raw(), kNecroPictureWidth, f_new_array.Id(),
                         block[r * kNecroPictureWidth].Raw());
  }
  ksl::Value picture;
  {
    GCContextScope context(self);
    KVC_CallBuiltinArray(self, other, picture.Raw(), kNecroPictureHeight, f_new_array.Id(), block[kCells].Raw());
    slot = picture;
  }
}
