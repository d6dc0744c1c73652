#pragma once

#include <cstddef>
#include <cstring>
#include <memory>

// Aligned scratch memory for a cipher or hash context whose size is only known at run time; wiped when released.
class NettleContext final {
public:
    explicit NettleContext(std::size_t size)
        : size_(size),
          storage_(new std::max_align_t[(size + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t)]) {}
    ~NettleContext() {
        // Contexts hold key material.
        volatile unsigned char* bytes = reinterpret_cast<volatile unsigned char*>(storage_.get());
        for (std::size_t i = 0; i < size_; ++i)
            bytes[i] = 0;
    }
    NettleContext(const NettleContext&) = delete;
    NettleContext& operator=(const NettleContext&) = delete;

    [[nodiscard]] void* get() { return storage_.get(); }

private:
    std::size_t size_;
    std::unique_ptr<std::max_align_t[]> storage_;
};
