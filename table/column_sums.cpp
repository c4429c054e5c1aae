#include "column_sums.h"

// The tree starts at the first 8-byte boundary after the widths and the spare entry.
static std::size_t WidthEntries(int capacity)
{
    return (std::size_t(capacity) + 2) & ~std::size_t(1);
}

std::size_t ColumnBlockBytes(int capacity)
{
    return WidthEntries(capacity) * sizeof(int) + (std::size_t(capacity) + 1) * sizeof(long long);
}

ColumnSums::ColumnSums(int* widths, int capacity)
    : widths_(widths), tree_(reinterpret_cast<long long*>(widths + WidthEntries(capacity))), capacity_(capacity)
{
}

void ColumnSums::Store(int column, int width)
{
    long long change = (long long)width - widths_[column];
    widths_[column] = width;
    for (int k = column + 1; k <= capacity_; k += k & -k)
        tree_[k] += change;
}

void ColumnSums::Rebuild()
{
    for (int k = 1; k <= capacity_; ++k)
        tree_[k] = widths_[k - 1];
    // Each entry passes its sum on to the one entry that covers it next.
    for (int k = 1; k <= capacity_; ++k) {
        int parent = k + (k & -k);
        if (parent <= capacity_)
            tree_[parent] += tree_[k];
    }
}

long long ColumnSums::Before(int end) const
{
    // Columns outside the array have no width.
    if (end > capacity_)
        end = capacity_;
    long long sum = 0;
    for (int k = end; k > 0; k -= k & -k)
        sum += tree_[k];
    return sum;
}

int ColumnSums::FirstEndReaching(long long sum) const
{
    if (sum <= 0)
        return 0;
    int step = 1;
    while (step * 2 <= capacity_)
        step *= 2;
    // The largest end whose sum stays below `sum`, found a halving step at a time.
    int end = 0;
    for (; step > 0; step /= 2)
        if (end + step <= capacity_ && tree_[end + step] < sum) {
            end += step;
            sum -= tree_[end];
        }
    return end + 1;
}
