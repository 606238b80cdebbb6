// The tree operations of the time sources: time flowing down, expiries, searches and the state
// changes that apply to whole subtrees.
#include <memory>

#include "runtime/Files/Run/TimeSource.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// Calls visit on the source and on every descendant, parents before children.
template <typename Visit>
void ForEachInSubtree(CTimeSource* source, Visit&& visit) {
  visit(source);
  TimeSourceChildren& children = source->children;
  for (int64_t i = 0; i < children.Length(); ++i) ForEachInSubtree(children[i], visit);
}

CConfigurableTimeSource* AsConfigurable(CTimeSource* source) {
  return source->kind >= TIME_SOURCE_KIND_CONFIGURABLE ? static_cast<CConfigurableTimeSource*>(source)
                                                       : nullptr;
}

// Deletes the child at `index` and moves the later ones down one place.
void RemoveChildAt(TimeSourceChildren& children, int64_t index) {
  children.ReleaseElement(index);
  const int64_t last = children.Length() - 1;
  for (int64_t i = index; i < last; ++i) children[i] = children[i + 1];
  children[last] = nullptr;  // the moved pointer must not be released by the shrink
  children.Resize(last);
}

void RemoveChild(TimeSourceChildren& children, CTimeSource* child) {
  for (int64_t i = 0; i < children.Length(); ++i) {
    if (children[i] == child) {
      RemoveChildAt(children, i);
      return;
    }
  }
}

// The child list as it was when a dispatch began. Identity is pointer plus id: a source deleted
// by a callback can leave its address to a new source, which must not be dispatched in this pass.
class ChildSnapshot {
 public:
  explicit ChildSnapshot(const TimeSourceChildren& children) : count_(children.Length()) {
    entries_ = count_ <= kInline
                   ? inline_
                   : static_cast<Entry*>(KV_ALLOC(sizeof(Entry) * static_cast<uint64_t>(count_)));
    for (int64_t i = 0; i < count_; ++i) entries_[i] = {children[i], children[i]->id};
  }
  ~ChildSnapshot() {
    if (entries_ != inline_) KV_FREE(entries_);
  }
  ChildSnapshot(const ChildSnapshot&) = delete;
  ChildSnapshot& operator=(const ChildSnapshot&) = delete;

  int64_t Count() const { return count_; }

  // The live child that entry i stands for, or null when it has left the list. Children are only
  // appended or removed, so a survivor sits after the previous survivor: the search resumes there.
  CConfigurableTimeSource* Live(const TimeSourceChildren& children, int64_t i) {
    for (int64_t j = searchFrom_; j < children.Length(); ++j) {
      CConfigurableTimeSource* child = children[j];
      if (child == entries_[i].source && child->id == entries_[i].id) {
        searchFrom_ = j + 1;
        return child;
      }
    }
    return nullptr;
  }

 private:
  struct Entry {
    CConfigurableTimeSource* source;
    int32_t id;
  };
  static constexpr int64_t kInline = 16;
  Entry inline_[kInline];
  Entry* entries_;
  int64_t count_;
  int64_t searchFrom_ = 0;
};

}  // namespace

// --- CTimeSource -------------------------------------------------------------------------------

void CTimeSource::DestroyChild(CTimeSource* child) {
  if (child == this) {
    children.DeleteAll();
    return;
  }
  RemoveChild(children, child);
}

CConfigurableTimeSource* CTimeSource::FindRunningCallback() {
  for (int64_t i = 0; i < children.Length(); ++i) {
    if (CConfigurableTimeSource* running = children[i]->FindRunningCallback()) return running;
  }
  return nullptr;
}

void CTimeSource::MarkForDestruction(bool recursive) {
  if (!recursive) return;
  for (int64_t i = 0; i < children.Length(); ++i) children[i]->MarkForDestruction(true);
}

CConfigurableTimeSource* CTimeSource::CreateChild(double period, int32_t units, const RValue* callback,
                                                  const RValue* args, int64_t repetitions,
                                                  int32_t expiry) {
  // Owned here until appended: a report raised during Configure must not leak the source.
  std::unique_ptr<CConfigurableTimeSource> child(
      new CConfigurableTimeSource(this, g_TimeSourceNextId++, TIME_SOURCE_KIND_CONFIGURABLE));
  child->Configure(period, units, callback, args, repetitions, expiry);
  const int64_t count = children.Length();
  children.Resize(count + 1);
  children[count] = child.release();
  return children[count];
}

CConfigurableTimeSource* CTimeSource::CreateSelfDestructingChild(double period, int32_t units,
                                                                 const RValue* callback, bool loop) {
  std::unique_ptr<CConfigurableTimeSource> child(
      new CSelfDestructingTimeSource(this, g_TimeSourceNextId++));
  child->Configure(period, units, callback, nullptr, loop ? -1 : 1, 1);
  child->state = TIME_SOURCE_STATE_ACTIVE;  // it runs at once
  const int64_t count = children.Length();
  children.Resize(count + 1);
  children[count] = child.release();
  return children[count];
}

void CTimeSource::PropagateTime() {
  for (int64_t i = 0; i < children.Length(); ++i) children[i]->AddTime(pending);
  pending = 0;
}

void CTimeSource::DispatchExpiries() {
  ChildSnapshot snapshot(children);
  for (int64_t i = 0; i < snapshot.Count(); ++i) {
    CConfigurableTimeSource* child = snapshot.Live(children, i);
    if (child == nullptr) continue;
    if (child->markedForDestruction) {
      DestroyChild(child);
      continue;
    }
    if (child->IsDue()) child->Fire();
    child->DispatchExpiries();
    if (child->markedForDestruction) DestroyChild(child);
  }
}

CTimeSource* CTimeSource::FindById(int32_t wanted) {
  if (id == wanted) return this;
  for (int64_t i = 0; i < children.Length(); ++i) {
    if (CTimeSource* found = children[i]->FindById(wanted)) return found;
  }
  return nullptr;
}

int32_t* CTimeSource::StateField() {
  return kind == TIME_SOURCE_KIND_ROOT ? nullptr : &static_cast<CStatefulTimeSource*>(this)->state;
}

void CTimeSource::SetStateRecursive(int32_t state) {
  ForEachInSubtree(this, [state](CTimeSource* source) {
    if (int32_t* field = source->StateField()) *field = state;
  });
}

void CTimeSource::Pause() {
  ForEachInSubtree(this, [](CTimeSource* source) {
    int32_t* state = source->StateField();
    if (state != nullptr && *state == TIME_SOURCE_STATE_ACTIVE) *state = TIME_SOURCE_STATE_PAUSED;
  });
}

void CTimeSource::Resume() {
  ForEachInSubtree(this, [](CTimeSource* source) {
    int32_t* state = source->StateField();
    if (state != nullptr && *state == TIME_SOURCE_STATE_PAUSED) *state = TIME_SOURCE_STATE_ACTIVE;
  });
}

void CTimeSource::Stop() {
  ForEachInSubtree(this, [](CTimeSource* source) {
    CConfigurableTimeSource* configurable = AsConfigurable(source);
    if (configurable == nullptr || configurable->state == TIME_SOURCE_STATE_INITIAL) return;
    if (configurable->remaining == 0) return;
    configurable->state = TIME_SOURCE_STATE_STOPPED;
    configurable->elapsed = 0;
  });
}

void CTimeSource::Reset() {
  ForEachInSubtree(this, [](CTimeSource* source) {
    if (int32_t* state = source->StateField()) *state = TIME_SOURCE_STATE_INITIAL;
    if (CConfigurableTimeSource* configurable = AsConfigurable(source)) {
      configurable->remaining = configurable->repetitions;
      configurable->elapsed = 0;
      configurable->completed = 0;
    }
  });
}

int32_t CTimeSource::CountSources() const {
  int32_t count = 1;
  for (int64_t i = 0; i < children.Length(); ++i) count += children[i]->CountSources();
  return count;
}

// --- CConfigurableTimeSource: the tree side ----------------------------------------------------

void CConfigurableTimeSource::DestroyChild(CTimeSource* child) { RemoveChild(children, child); }

void CConfigurableTimeSource::AddTime(int64_t micros) {
  pending = micros;
  lastTick = micros;
  if (state == TIME_SOURCE_STATE_ACTIVE) {
    if (units == TIME_SOURCE_UNITS_SECONDS) {
      elapsed += micros;
    } else if (units == TIME_SOURCE_UNITS_FRAMES) {
      elapsed += 1;
    }  // invalid units never count
  }
  for (int64_t i = 0; i < children.Length(); ++i) children[i]->AddTime(micros);
  pending = 0;
}

CConfigurableTimeSource* CConfigurableTimeSource::FindRunningCallback() {
  if (callbackRunning) return this;
  return CTimeSource::FindRunningCallback();
}

void CConfigurableTimeSource::MarkForDestruction(bool recursive) {
  markedForDestruction = 1;
  CTimeSource::MarkForDestruction(recursive);
}

void CConfigurableTimeSource::Start() {
  if (remaining == 0) {
    remaining = repetitions;
    elapsed = 0;
  }
  SetStateRecursive(TIME_SOURCE_STATE_ACTIVE);
}

bool CConfigurableTimeSource::IsDue() const {
  if (state != TIME_SOURCE_STATE_ACTIVE) return false;
  if (elapsed >= period) return true;
  if (expiryType != 0 || units != TIME_SOURCE_UNITS_SECONDS) return false;
  // Nearest expiry: the period ends within the next step of the same length, and nearer to now
  // than to that step's end.
  const int64_t left = period - elapsed;
  return left <= lastTick && left < elapsed + lastTick - period;
}
