#pragma once

// Tables of the short addresses of one loop that are taken, handing out the smallest free
// one. Detectors use numbers 1 to MaxCount; modules 129 to 128 + MaxCount.

#include <array>

class TAllocationTable {
 public:
  virtual ~TAllocationTable() = default;

  // How many numbers, from the first, the table hands out (at most 500).
  int MaxCount() const { return FMaxCount; }
  void setMaxCount(int value) { FMaxCount = value; }

  // The smallest free number the table hands out; -1 when all are taken.
  int NextItem() const { return GetNextItem(); }
  virtual int GetNextItem() const;
  // Whether a number lies in the table at all; a number outside it is never taken, and
  // taking or releasing it changes nothing.
  virtual bool InRange(int index) const;
  virtual bool IsAllocated(int index) const;
  virtual void Allocate(int index);
  virtual void Deallocate(int index);
  void Clear();

 protected:
  // The entry of number index - offset; index 0 is never used.
  static constexpr int kEntries = 501;
  bool inEntries(int entry) const { return entry >= 1 && entry < kEntries; }

  int FMaxCount = 0;
  std::array<bool, kEntries> Table{};
};

// The module numbers: number N uses entry N - 128.
class TModuleSAAllocationTable : public TAllocationTable {
 public:
  static constexpr int kFirstModule = 129;

  int GetNextItem() const override;
  bool InRange(int index) const override;
  bool IsAllocated(int index) const override;
  void Allocate(int index) override;
  void Deallocate(int index) override;
};
