// A block of exactly the table's size for some column widths, with their
// running sums, for the window-free tests.
#pragma once

#include <cstring>
#include <memory>
#include <vector>

#include "table/column_sums.h"

class ColumnBlock {
public:
    explicit ColumnBlock(const std::vector<int>& widths)
        : bytes_(ColumnBlockBytes(int(widths.size()))), block_(new unsigned char[bytes_]()),
          sums_(reinterpret_cast<int*>(block_.get()), int(widths.size()))
    {
        if (!widths.empty())
            std::memcpy(block_.get(), widths.data(), widths.size() * sizeof(int));
        sums_.Rebuild();
    }
    ColumnBlock(const ColumnBlock&) = delete;
    ColumnBlock& operator=(const ColumnBlock&) = delete;

    ColumnSums& sums() { return sums_; }
    const unsigned char* bytes() const { return block_.get(); }
    std::size_t size() const { return bytes_; }

private:
    std::size_t bytes_;
    std::unique_ptr<unsigned char[]> block_;
    ColumnSums sums_;
};
