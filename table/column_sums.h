// A table's column widths with running sums of them, so that the edge of
// any column, and the column at any distance, is found in a few steps
// however many columns the table has. No window system here, so this builds
// and tests natively too.
//
// The widths and the sums share one block: the widths of `capacity` columns
// and one spare zero entry, then a binary indexed tree of 64-bit partial
// sums (entry k holds the widths of the columns k - (k & -k) .. k - 1). A
// width change updates the tree and a sum or search reads it, each in at most
// log2(capacity) + 1 steps: 15 at the largest capacity of 32,000.
#pragma once

#include <cstddef>

// Bytes of a block for `capacity` columns.
std::size_t ColumnBlockBytes(int capacity);

// A block seen through its capacity. Widths are never negative, so the sums
// grow from left to right and a search can halve its way to a column.
class ColumnSums {
public:
    ColumnSums(int* widths, int capacity);

    int capacity() const { return capacity_; }
    int width(int column) const { return widths_[column]; }

    // Stores the width of a column (0 .. capacity - 1) and updates the sums.
    void Store(int column, int width);
    // Builds the sums from the widths as they stand.
    void Rebuild();

    // The widths of the columns 0 .. end - 1; columns outside the array have none.
    long long Before(int end) const;
    // The widths of the columns first .. end - 1.
    long long Between(int first, int end) const { return Before(end) - Before(first); }
    // The smallest end 0 .. capacity with Before(end) >= sum; capacity + 1
    // when even all the widths fall short of it.
    int FirstEndReaching(long long sum) const;

private:
    int* widths_;
    long long* tree_;  // capacity + 1 entries; entry 0 is unused
    int capacity_;
};
