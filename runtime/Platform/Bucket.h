// Pools of equal elements. A pool `CBucket<ElementSize, PageBytes, Flag>` hands out elements
// from pages that it never gives back:
// - A page is one block of PageBytes + 16 + ElementSize bytes. Word 0 links the next page of the
//   pool, word 1 points to the owning pool.
// - The first element starts at (page + 16 + ElementSize) rounded down to a multiple of
//   ElementSize, so every element is aligned to its own size; a page holds
//   PageBytes / ElementSize - 1 elements, all inside [page + 16, page + 16 + PageBytes).
// - Free elements are chained through their first word. A new page's elements go on the free
//   list so that its last element is handed out first and its first element last. They are
//   filled with 0x78 and chained 64 KB at a time from the top, as the list reaches them: a page
//   of megabytes of which a run uses a few elements is not all written (and made resident) when
//   it is made. The order they come out in is the same.
// - usedCount counts the elements handed out, freeCount the elements on the free list.
// A pool takes no lock: whoever owns it guards it.
#pragma once
#include <cstdint>

class CBucketBase {
 public:
  // Empties the page chain and the free list and zeroes the counts; the pages are not released.
  virtual void Reset();
  // Stops the program when a free element lies outside every page of the pool (a corrupt heap).
  virtual void ValidateFreeList() = 0;
  virtual int ElementSize() const = 0;
  // Takes an element back; false when the pool refused it (see CBucket).
  virtual bool Free(void* element) = 0;

  // Takes the first free element; null when there is none.
  void* PopFree() {
    void* element = freeList_;
    if (!element) [[unlikely]] {
      element = ChainNextPart();
      if (!element) return nullptr;
    }
    freeList_ = *static_cast<void**>(element);
    --freeCount_;
    ++usedCount_;
    return element;
  }
  // Puts an element in front of the free list, without any check.
  void PushFree(void* element) {
    *static_cast<void**>(element) = freeList_;
    freeList_ = element;
    ++freeCount_;
    --usedCount_;
  }

  // Lays out a page block of pageBytes + 16 + elementSize bytes: links it in front of the page
  // chain, records this pool as its owner, fills it and puts its elements on the free list.
  void FormatPage(void* page, uint32_t elementSize, uint32_t pageBytes);
  // Takes a page block from the memory manager and formats it; false when there is no memory.
  bool AddAllocatedPage(uint32_t elementSize, uint32_t pageBytes);
  // True when the address lies in the element area of one of this pool's pages.
  bool ContainsElement(const void* address, uint32_t pageBytes) const;
  // Stops the program when a free element lies outside every page.
  void CheckFreeList(uint32_t pageBytes) const;

  void* Pages() const { return pages_; }
  // The element PopFree hands out next (null when there is none).
  void* FreeList() {
    if (!freeList_) ChainNextPart();
    return freeList_;
  }
  bool HasFree() const { return freeList_ || freshTop_ != freshBottom_ || afterFresh_; }
  int32_t UsedCount() const { return usedCount_; }
  int32_t FreeCount() const { return freeCount_; }

  static void* NextPage(const void* page) { return static_cast<void* const*>(page)[0]; }
  static CBucketBase* PageOwner(const void* page) {
    return static_cast<CBucketBase* const*>(page)[1];
  }

 protected:
  constexpr CBucketBase() = default;
  ~CBucketBase() = default;

  void* pages_ = nullptr;
  void* freeList_ = nullptr;
  int32_t usedCount_ = 0;
  int32_t freeCount_ = 0;

 private:
  // The free list ran out: chains the next part of the newest page's elements not yet chained,
  // else takes up the list that was free before that page; the new head, or null.
  void* ChainNextPart();
  // Chains every element of the newest page not yet chained (a page made before they were).
  void ChainWholePage();

  // The newest page's elements not yet chained, [freshBottom_, freshTop_), handed out from the
  // top; then the free list as it was when that page was made.
  uintptr_t freshTop_ = 0;
  uintptr_t freshBottom_ = 0;
  uint32_t freshElementSize_ = 0;
  void* afterFresh_ = nullptr;
};

// Flag 1: Free takes any element back without a check. Flag 0: Free takes an element back only
// when it lies inside one of the pool's pages.
template <int ElementSizeV, int PageBytesV, int FlagV>
class CBucket final : public CBucketBase {
  static_assert(ElementSizeV >= 8 && (ElementSizeV & (ElementSizeV - 1)) == 0,
                "elements are a power of two of at least one pointer");
  static_assert(PageBytesV % ElementSizeV == 0 && PageBytesV / ElementSizeV >= 2,
                "a page holds at least one element");
  static_assert(FlagV == 0 || FlagV == 1, "the flag is 0 or 1");

 public:
  static constexpr uint64_t kPageBlockBytes = uint64_t(PageBytesV) + 16 + ElementSizeV;
  static constexpr int kElementsPerPage = PageBytesV / ElementSizeV - 1;

  constexpr CBucket() = default;

  void ValidateFreeList() override { CheckFreeList(PageBytesV); }
  int ElementSize() const override { return ElementSizeV; }
  bool Free(void* element) override {
    if constexpr (FlagV == 0) {
      if (!ContainsElement(element, PageBytesV)) return false;
    }
    PushFree(element);
    return true;
  }

  // Formats a page block of kPageBlockBytes that the caller took.
  void AddPage(void* pageBlock) { FormatPage(pageBlock, ElementSizeV, PageBytesV); }
  // Adds a page taken from the memory manager; false when there is no memory for it.
  bool AddPage() { return AddAllocatedPage(ElementSizeV, PageBytesV); }
  // Pops an element, adding a page first when the free list is empty; null without memory.
  void* Alloc() {
    if (!HasFree() && !AddPage()) return nullptr;
    return PopFree();
  }
};
