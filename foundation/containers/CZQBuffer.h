// Heap byte block at the bottom of the string and wire types, plus byte-order
// and small number helpers.
#pragma once

#include <cstdint>

class CZQBuffer {
public:
    CZQBuffer();
    explicit CZQBuffer(uint32_t n);
    CZQBuffer(const CZQBuffer& other);
    virtual ~CZQBuffer();

    // Zero-fills the block, keeping its size.
    virtual void ClearBuffer();
    // Frees the block; length 0, data null.
    virtual void FreeBuffer();
    virtual uint32_t GetLength() const;
    // Ensures at least n bytes; never shrinks.
    virtual bool GrowTo(uint32_t n, bool keepContents);
    // Resizes to exactly n bytes keeping the first min(old, n); 0 frees.
    // Throws std::bad_alloc on failure, leaving the buffer unchanged.
    virtual bool ReAlloc(uint32_t n);
    virtual bool Alloc(uint32_t n);

    // Adopts a block as it is; the old block is not freed.
    void SetBuffer(void* data, uint32_t length);
    void StealContentsFrom(CZQBuffer& other);
    void CopyFrom(const CZQBuffer* other);
    CZQBuffer& operator=(const CZQBuffer& other);
    CZQBuffer& operator=(const char* text);
    CZQBuffer& operator+=(const CZQBuffer& other);
    void AppendToBuffer(const void* bytes, uint32_t n);
    bool BufferCompare(const CZQBuffer& other) const;
    static void dealloc_buff(void* block);

    uint8_t* GetData() { return m_data; }
    const uint8_t* GetData() const { return m_data; }
    // The block's size, whatever a subclass's GetLength means.
    uint32_t GetAllocatedLength() const { return m_length; }

protected:
    uint32_t m_length = 0;
    uint8_t* m_data = nullptr;
};

void SwapShort(short* v);
void SwapUnsignedShort(unsigned short* v);
void SwapLong(int* v);
void MacDoubleToPCDouble(double* v);
void PCDoubleToMacDouble(double* v);
void p2cstr(char* s);
int32_t StringToNum(const char* text);
void StringToNum(const char* text, int32_t* out);
void SignalPStr_(const unsigned short*);
