// Reading a fuzz input as a stream of small values. Past the end every read
// answers zero, so any input decodes to some run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <memory>
#include <string>

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool Empty() const { return position_ >= size_; }

    std::uint8_t Byte() { return position_ < size_ ? data_[position_++] : 0; }

    template <typename Value>
    Value Raw()
    {
        Value value{};
        std::size_t count = size_ - position_ < sizeof value ? size_ - position_ : sizeof value;
        std::memcpy(&value, data_ + position_, count);
        position_ += count;
        return value;
    }

    // The bytes up to the next zero byte (consumed) or the end.
    std::string String()
    {
        std::string text;
        while (position_ < size_ && data_[position_] != 0)
            text.push_back(char(data_[position_++]));
        if (position_ < size_)
            ++position_;
        return text;
    }

    // Whatever is left, zero bytes included.
    std::string Rest()
    {
        std::string bytes(reinterpret_cast<const char*>(data_ + position_), size_ - position_);
        position_ = size_;
        return bytes;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

// A heap block of exactly `size` characters, so that the address sanitizer
// reports any access past it.
template <typename Char = char>
std::unique_ptr<Char[]> ExactBlock(std::size_t size)
{
    return std::unique_ptr<Char[]>(new Char[size]);
}

// A copy of `text` with its zero in a block of exactly that size.
template <typename Char>
std::unique_ptr<Char[]> ExactString(const std::basic_string<Char>& text)
{
    auto block = ExactBlock<Char>(text.size() + 1);
    std::memcpy(block.get(), text.c_str(), (text.size() + 1) * sizeof(Char));
    return block;
}

// Bytes up to the first zero, as a caller's string would end.
inline std::string UpToZero(const std::string& bytes)
{
    return bytes.substr(0, bytes.find('\0'));
}

// A text of 16-bit code units made from bytes: with `pairs`, each two bytes
// are one little-endian unit (any unit, lone surrogates included) up to a zero
// unit; without, each byte up to a zero becomes the unit of the same value.
template <typename Unit>
std::basic_string<Unit> UnitsFrom(const std::string& bytes, bool pairs)
{
    std::basic_string<Unit> units;
    if (!pairs) {
        for (unsigned char byte : UpToZero(bytes))
            units.push_back(Unit(byte));
        return units;
    }
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        Unit unit = Unit(std::uint8_t(bytes[i]) | std::uint8_t(bytes[i + 1]) << 8);
        if (unit == 0)
            break;
        units.push_back(unit);
    }
    return units;
}

// A broken invariant is a finding: say which and stop the run.
#define FUZZ_CHECK(condition)                                                          \
    do {                                                                               \
        if (!(condition)) {                                                            \
            std::fprintf(stderr, "%s:%d: broken invariant: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                              \
        }                                                                              \
    } while (0)
