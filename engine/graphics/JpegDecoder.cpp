/*
 * Decodes Huffman-coded JPEG images, sequential or progressive, of one or three components into
 * lines of pixels. The constructor attaches the stream and reads up to the frame header.
 * BeginDecoding sizes the buffers and reads on, to the first scan's data for a sequential image or
 * through all scans for a progressive one. Decode and DecodeBgr then give a line a call, decoding
 * an MCU row when the last is used up. Inner methods throw JpegFailure; the operation running
 * catches it, keeps the code, frees the memory and detaches the stream.
 */
#include "engine/graphics/JpegDecoder.h"

#include "engine/graphics/JpegColour.h"
#include "engine/graphics/JpegHuffmanTable.h"
#include "engine/graphics/JpegIdct.h"
#include "engine/graphics/JpegInputStream.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace
{
// Thrown by the decoder's internals and caught by the public operation
// that is running; nothing outside the decoder sees it.
struct JpegFailure
{
    int32_t code;
};

constexpr int32_t MaxDimension = 8192;
// The densest layout the decoder takes, luma 1 x 2 at width 8192, has 1024 MCUs of 4 blocks, 4096
// in a row, so the limit leaves room.
constexpr int32_t MaxBlocksPerMcuRow = 6144;
constexpr int32_t RestartSearchBytes = 1536;
// The pairs take 128 bytes behind data that may fill InputDataSize completely, so InputSpareSize
// must be at least that large.
constexpr int32_t EndMarkerPairs = 64;
// The clamp table covers -384 to 639. Blue strays furthest: Y 0 with Cb 0 gives -227, and Y 255
// with Cb 255 gives 480, so every sum of the colour conversion finds an entry.
constexpr int32_t ClampOffset = 384;
constexpr int32_t ClampSize = 1024;

constexpr int32_t LookupBits = JpegHuffmanTable::LookupBits;
constexpr int32_t EntryBitsMask = JpegHuffmanTable::EntryBitsMask;
constexpr int32_t EntryReady = JpegHuffmanTable::EntryReady;

std::atomic<bool> SimdEnabled{true};

constexpr int32_t MarkerSoi = 0xD8;
constexpr int32_t MarkerEoi = 0xD9;
constexpr int32_t MarkerSos = 0xDA;

bool IsFrameMarker(int32_t marker)
{
    // 0xC4 (Huffman tables), 0xC8 (reserved) and 0xCC (arithmetic conditioning) lie in the range
    // but start no frame.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Any byte of x equal to 0xFF.
inline bool HasFF(uint64_t x)
{
    // A 0xFF byte is 0 once inverted. Taking 1 from each byte sets the top bit of a zero byte, and
    // the mask with ~inverted rules out bytes whose top bit was set before.
    const uint64_t inverted = ~x;
    return ((inverted - 0x0101010101010101ull) & ~inverted & 0x8080808080808080ull) != 0;
}

// The copy allows any alignment. The swap, right for a little-endian machine, puts the first input
// byte at the top, where the bit reader takes its next bits.
inline uint64_t LoadBigEndian64(const uint8_t* p)
{
    uint64_t value;
    std::memcpy(&value, p, 8);
    return __builtin_bswap64(value);
}

// The signed value of an s-bit magnitude category (T.81 F.2.2.1).
inline int32_t Extend(int32_t bits, int32_t size)
{
    // With size 3, bits 101 (5) have the top bit set and stay 5, while 010 (2) becomes 2 - 8 + 1 =
    // -5. The size must be at least 1, or the shift count would be negative; callers handle size 0
    // themselves.
    return bits < (1 << (size - 1)) ? bits - (1 << size) + 1 : bits;
}

inline int32_t Peek(const uint64_t buffer, int32_t n)
{
    // n must be at least 1: for 0 the shift would be by 64, which C++ leaves undefined.
    return static_cast<int32_t>(buffer >> (64 - n));
}

inline void SkipBits(uint64_t& buffer, int32_t& count, int32_t n)
{
    buffer <<= n;
    count -= n;
}

inline int32_t TakeBits(uint64_t& buffer, int32_t& count, int32_t n)
{
    const int32_t value = Peek(buffer, n);
    SkipBits(buffer, count, n);
    return value;
}

// Bits 0..n-1 (n up to 64).
inline uint64_t BitsBelow(int32_t n)
{
    // 64 needs its own case, as a shift by the full width is undefined; a band that ends at
    // coefficient 63 asks for it.
    return n >= 64 ? ~uint64_t(0) : (uint64_t(1) << n) - 1;
}

// What a ready look-up entry holds.
inline int32_t EntryValue(int32_t entry)
{
    // The value fills the top 16 bits, so shifting the signed entry brings its sign along.
    return entry >> 16;
}

inline int32_t EntryRun(int32_t entry)
{
    // The symbol lies in bits 8 to 15 and its run is the upper half, hence the shift by 12.
    return (entry >> 12) & 15;
}
} // namespace

void CJpegDecoder::SetSimdEnabled(bool enabled)
{
    // Reaches only decoders constructed afterwards, as each copies the flag into m_useSimd when it
    // is made.
    SimdEnabled.store(enabled);
}

// ---------------------------------------------------------------------------
// Errors and memory

void CJpegDecoder::_Throw(int32_t code) const
{
    throw JpegFailure{code};
}

void CJpegDecoder::_Fail(int32_t code)
{
    // The code outlives the cleanup, so later calls of BeginDecoding, Decode and DecodeBgr return
    // -1 at once instead of touching the freed buffers.
    m_errorCode = code;
    m_ready = false;
    _FreeAll();
}

// Every block is recorded in m_blocks and lives until _FreeAll; nothing is freed singly.
// Progressive decoding depends on the zero filling, because scans write only the coefficients they
// code and the others must read as 0.
void* CJpegDecoder::_Allocate(size_t bytes)
{
    if (m_blockCount >= MaxMemoryBlocks)
        _Throw(JpegErrorTooManyBlocks);
    // calloc: zero-filled and aligned for any scalar (16 bytes here).
    void* block = std::calloc(1, bytes == 0 ? 1 : bytes);
    if (!block)
        _Throw(JpegErrorOutOfMemory);
    m_blocks[m_blockCount++] = block;
    return block;
}

// May run twice, from _Fail and again from the destructor: by then the block count is 0 and
// m_attached is false, so nothing is freed or detached a second time.
void CJpegDecoder::_FreeAll()
{
    for (int32_t i = 0; i < m_blockCount; ++i)
        std::free(m_blocks[i]);
    m_blockCount = 0;
    for (Component& component : m_components)
    {
        component.dcBuffer = nullptr;
        component.acBuffer = nullptr;
        component.nonzero = nullptr;
        component.plane = nullptr;
    }
    std::fill(std::begin(m_huffman), std::end(m_huffman), nullptr);
    m_lines[0] = m_lines[1] = nullptr;
    m_inputBuffer = m_next = nullptr;
    m_bytesLeft = 0;
    m_crToRed = m_cbToBlue = m_cbToGreen = m_crToGreen = nullptr;
    m_clamp = nullptr;
    if (m_attached)
    {
        m_attached = false;
        m_stream->Detach();
    }
}

// ---------------------------------------------------------------------------
// Input

bool CJpegDecoder::_Refill()
{
    if (m_endOfStream)
        return false;
    // The data starts InputSpareSize bytes into the buffer. The room in front lets _PushBack step
    // back even when a refill has just set m_next to the first data byte.
    uint8_t* data = m_inputBuffer + InputSpareSize;
    int32_t filled = 0;
    while (filled < InputDataSize && !m_endOfStream)
    {
        bool end = false;
        const int32_t count = m_stream->Read(data + filled, InputDataSize - filled, end);
        // A count outside what was asked for would carry filled out of the buffer, so it is
        // treated as a read error.
        if (count < 0 || count > InputDataSize - filled)
            _Throw(JpegErrorRead);
        filled += count;
        // A stream that gives nothing without saying it has ended would
        // keep the decoder waiting for ever: take it as the end.
        if (end || count == 0)
            m_endOfStream = true;
    }
    // End markers behind the data let the bit reader look ahead without a
    // bounds test; they are not counted as input.
    for (int32_t i = 0; i < EndMarkerPairs; ++i)
    {
        data[filled + 2 * i] = 0xFF;
        data[filled + 2 * i + 1] = MarkerEoi;
    }
    m_next = data;
    m_bytesLeft = filled;
    return filled > 0;
}

// Once the stream is used up the results alternate between 0xFF and 0xD9. The searches in
// _NextMarker have no other bound, so this is what ends them on a truncated image.
int32_t CJpegDecoder::_ReadByte()
{
    if (m_bytesLeft == 0 && !_Refill())
    {
        // Past the end, an endless series of end-of-image markers.
        m_endMarkerToggle = !m_endMarkerToggle;
        return m_endMarkerToggle ? 0xFF : MarkerEoi;
    }
    --m_bytesLeft;
    return *m_next++;
}

int32_t CJpegDecoder::_Read16()
{
    // The high byte is read in its own statement because C++ does not fix the order of two calls
    // within one expression.
    const int32_t high = _ReadByte();
    return (high << 8) | _ReadByte();
}

void CJpegDecoder::_PushBack(int32_t byte)
{
    if (m_next <= m_inputBuffer)
        _Throw(JpegErrorLimits);
    // The byte is written, not merely uncounted: after a refill the place before m_next does not
    // hold the byte that was read last.
    --m_next;
    *m_next = static_cast<uint8_t>(byte);
    ++m_bytesLeft;
}

void CJpegDecoder::_SkipBytes(int32_t count)
{
    while (count > 0)
    {
        if (m_bytesLeft == 0 && !_Refill())
        {
            // Only end markers remain: the marker loop will find one.
            return;
        }
        const int32_t step = std::min(count, m_bytesLeft);
        m_next += step;
        m_bytesLeft -= step;
        count -= step;
    }
}

void CJpegDecoder::_ResetBits()
{
    m_bits = {0, 0};
    m_markerHit = false;
}

// Brings the bit buffer to at least 57 bits. Stuffed zero bytes are removed;
// at a marker the reader stops (the marker is pushed back for whoever reads
// markers next) and feeds zero bits from then on. Every decoding step calls
// it when fewer than 32 bits are left, which fixes how far the input has
// been read whenever a restart or the scan's end drops the bits left over.
inline void CJpegDecoder::_FillBits(BitState& bits)
{
    if (m_markerHit)
    {
        // The bits below the count are kept 0, so raising the count to 64 supplies zero bits
        // without touching the buffer.
        bits.count = 64;
        return;
    }
    // Eight bytes without 0xFF are plain data (the end markers behind the
    // valid bytes stop this at the end of the buffer): the whole bytes
    // that fit are taken at once.
    const uint64_t word = LoadBigEndian64(m_next);
    if (HasFF(word))
    {
        // Through a copy: the caller's state, never seen outside, can stay
        // in registers.
        BitState slow = bits;
        _FillBitsSlowly(slow);
        bits = slow;
        return;
    }
    // With 20 bits held, 44 are free, so take is 5 and the count becomes 60. The mask on the
    // buffer then drops the 4 bits of the sixth byte that came along, because that byte has not
    // been consumed and will be read again. The count must be below 64 here, which holds as
    // callers refill only under 32.
    const int32_t take = (64 - bits.count) >> 3;
    const int32_t count = bits.count + 8 * take;
    bits.buffer = (bits.buffer | word >> bits.count) & (~uint64_t(0) << (64 - count));
    bits.count = count;
    m_next += take;
    m_bytesLeft -= take;
}

void CJpegDecoder::_FillBitsSlowly(BitState& bits)
{
    while (bits.count <= 56)
    {
        int32_t byte = _ReadByte();
        if (byte == 0xFF)
        {
            // 0xFF followed by 0 stands for a data byte 0xFF, and further 0xFF bytes are fill. Any
            // other byte makes it a marker.
            int32_t next = _ReadByte();
            while (next == 0xFF)
                next = _ReadByte();
            if (next != 0)
            {
                // Pushed back in reverse order, so that the next reader meets 0xFF first and then
                // the marker's code.
                _PushBack(next);
                _PushBack(0xFF);
                m_markerHit = true;
                bits.count = 64;
                return;
            }
        }
        // The byte goes right behind the bits already held: with 20 held it is shifted by 36 and
        // fills bits 43 to 36.
        bits.buffer |= static_cast<uint64_t>(byte) << (56 - bits.count);
        bits.count += 8;
    }
}

// ---------------------------------------------------------------------------
// Markers and headers

void CJpegDecoder::_ReadStart()
{
    int32_t previous = _ReadByte();
    int32_t current = _ReadByte();
    if (previous == 0xFF && current == MarkerSoi)
        return;
    // The marker may begin anywhere in the first 512 bytes.
    for (int32_t start = 1; start < 512; ++start)
    {
        previous = current;
        current = _ReadByte();
        if (previous == 0xFF && current == MarkerSoi)
        {
            // Found by searching: another marker must follow at once.
            const int32_t next = _ReadByte();
            if (next != 0xFF)
                _Throw(JpegErrorNoStart);
            _PushBack(next);
            return;
        }
    }
    _Throw(JpegErrorNoStart);
}

// Returns only for a frame header, a scan header, or the start or end of the image. Table and
// restart-interval segments are read on the way, so new tables may arrive before any scan, and
// other segments are passed over by their length.
int32_t CJpegDecoder::_NextMarker()
{
    for (;;)
    {
        int32_t byte = _ReadByte();
        while (byte != 0xFF)
            byte = _ReadByte();
        do
            byte = _ReadByte();
        while (byte == 0xFF);

        if (byte == 0x01 || byte == 0xC8 || (byte >= 0xD0 && byte <= 0xD7))
            _Throw(JpegErrorUnexpectedMarker);
        switch (byte)
        {
        case 0xC4:
            _ReadHuffmanTables();
            continue;
        case 0xCC:
            _Throw(JpegErrorArithmetic);
        case 0xDB:
            _ReadQuantTables();
            continue;
        case 0xDD:
            _ReadRestartInterval();
            continue;
        case MarkerSoi:
        case MarkerEoi:
        case MarkerSos:
            return byte;
        default:
            break;
        }
        if (IsFrameMarker(byte))
            return byte;
        const int32_t length = _Read16();
        if (length < 2)
            _Throw(JpegErrorMarkerLength);
        // A segment's length counts its own two bytes, which have been read already; that is also
        // why a length under 2 is refused.
        _SkipBytes(length - 2);
    }
}

void CJpegDecoder::_ReadHuffmanTables()
{
    const int32_t length = _Read16();
    if (length < 2)
        _Throw(JpegErrorHuffmanLength);
    int32_t left = length - 2;
    while (left > 0)
    {
        // A table takes one byte of class and number and 16 counts before its symbols, 17 in all.
        // One segment may hold several tables.
        if (left < 17)
            _Throw(JpegErrorHuffmanLength);
        const int32_t classAndId = _ReadByte();
        uint8_t counts[17] = {};
        int32_t total = 0;
        for (int32_t i = 1; i <= 16; ++i)
        {
            counts[i] = static_cast<uint8_t>(_ReadByte());
            total += counts[i];
        }
        if (total > 255)
            _Throw(JpegErrorHuffmanCounts);
        if (left < 17 + total)
            _Throw(JpegErrorHuffmanLength);
        uint8_t symbols[256] = {};
        for (int32_t i = 0; i < total; ++i)
            symbols[i] = static_cast<uint8_t>(_ReadByte());
        left -= 17 + total;

        // The upper half of the byte is the class and the lower half the number: 0x12, AC table 2,
        // goes to slot 6.
        const int32_t slot = (classAndId & 0x0F) + 4 * (classAndId >> 4);
        if (slot > 7)
            _Throw(JpegErrorHuffmanSlot);
        // Counts that need more codes of a length than there are form no
        // prefix code; the lookup could not hold them.
        int32_t code = 0;
        // Walks the codes as _BuildLookup will assign them. Two codes of length 1 use up both
        // patterns, so one more of length 2 brings code to 5, above the 4 there are, and throws.
        for (int32_t bitLength = 1; bitLength <= 16; ++bitLength)
        {
            code += counts[bitLength];
            if (code > (1 << bitLength))
                _Throw(JpegErrorHuffmanCounts);
            code <<= 1;
        }
        // A table sent again reuses its block. Only counts and symbols change here; the look-up is
        // rebuilt by _SetUpScan before the next scan uses it.
        if (!m_huffman[slot])
            m_huffman[slot] = static_cast<JpegHuffmanTable*>(_Allocate(sizeof(JpegHuffmanTable)));
        JpegHuffmanTable& table = *m_huffman[slot];
        std::memcpy(table.counts, counts, sizeof(counts));
        std::memcpy(table.symbols, symbols, sizeof(symbols));
        table.symbolCount = total;
    }
}

void CJpegDecoder::_ReadQuantTables()
{
    const int32_t length = _Read16();
    if (length < 2)
        _Throw(JpegErrorQuantLength);
    int32_t left = length - 2;
    while (left > 0)
    {
        const int32_t precisionAndNumber = _ReadByte();
        const int32_t number = precisionAndNumber & 0x0F;
        const bool wide = (precisionAndNumber >> 4) != 0;
        if (number > 3)
            _Throw(JpegErrorQuantNumber);
        // One byte of precision and number, then 64 entries of two bytes or one.
        const int32_t needed = wide ? 129 : 65;
        if (left < needed)
            _Throw(JpegErrorQuantShort);
        // Entries arrive in zigzag order and are stored in natural order, twice: plain for the
        // integer transform, and multiplied by the AAN scale for the fast ones. Adding 2048, half
        // of 4096, makes the shift by 12 round to nearest.
        for (int32_t k = 0; k < 64; ++k)
        {
            const int32_t entry = wide ? _Read16() : _ReadByte();
            const int32_t natural = JpegZigZagToNatural[k];
            m_quantPlain[number][natural] = entry;
            // Kept in 16 bits for the SIMD transform, as its lanes are.
            const int64_t scaled = (int64_t(entry) * JpegAanScales[natural] + 2048) >> 12;
            m_quantFast[number][natural] = static_cast<int16_t>(scaled);
        }
        m_quantDefined[number] = true;
        left -= needed;
    }
}

void CJpegDecoder::_ReadRestartInterval()
{
    if (_Read16() != 4)
        _Throw(JpegErrorRestartLength);
    // An interval of 0 turns restarts off, as _CheckRestart tests for it.
    m_restartInterval = _Read16();
}

void CJpegDecoder::_ReadFrameHeader()
{
    const int32_t length = _Read16();
    const int32_t precision = _ReadByte();
    const int32_t height = _Read16();
    const int32_t width = _Read16();
    const int32_t components = _ReadByte();
    if (precision != 8)
        _Throw(JpegErrorPrecision);
    if (height < 1 || height > MaxDimension)
        _Throw(JpegErrorHeight);
    if (width < 1 || width > MaxDimension)
        _Throw(JpegErrorWidth);
    if (components > 4)
        _Throw(JpegErrorComponentCount);
    // Length, precision, height, width and component count take 8 bytes, and each component 3.
    if (length != 8 + 3 * components)
        _Throw(JpegErrorFrameLength);
    m_height = height;
    m_width = width;
    m_componentCount = components;
    for (int32_t i = 0; i < components; ++i)
    {
        Component& component = m_components[i];
        component.id = _ReadByte();
        const int32_t sampling = _ReadByte();
        component.h = sampling >> 4;
        component.v = sampling & 0x0F;
        component.quantTable = _ReadByte();
    }
    // Grey images give one byte a pixel; colour ones give red, green, blue and a zero byte.
    m_bytesPerPixel = components == 1 ? 1 : 4;
}

void CJpegDecoder::_ReadScanHeader()
{
    const int32_t length = _Read16();
    const int32_t count = _ReadByte();
    // Two bytes of length, one of count and three of spectral and approximation values make 6;
    // each component adds 2.
    if (count < 1 || count > 4 || length != 6 + 2 * count)
        _Throw(JpegErrorScanHeader);
    bool seen[4] = {};
    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t id = _ReadByte();
        const int32_t tables = _ReadByte();
        int32_t index = -1;
        for (int32_t c = 0; c < m_componentCount; ++c)
        {
            if (m_components[c].id == id)
            {
                index = c;
                break;
            }
        }
        if (index < 0)
            _Throw(JpegErrorScanComponent);
        // One component twice in a scan would decode it twice over.
        if (seen[index])
            _Throw(JpegErrorScanHeader);
        seen[index] = true;
        m_scanComponents[i] = index;
        m_components[index].dcTable = tables >> 4;
        // The 4 moves AC tables to slots 4 and up, matching _ReadHuffmanTables. Numbers that are
        // too large are caught by _SetUpScan.
        m_components[index].acTable = (tables & 0x0F) + 4;
    }
    m_scanCount = count;
    m_spectralStart = _ReadByte();
    m_spectralEnd = _ReadByte();
    const int32_t approximation = _ReadByte();
    m_approxHigh = approximation >> 4;
    m_approxLow = approximation & 0x0F;
    if (!m_progressive)
    {
        // A sequential scan codes whole blocks, so the header's values are replaced by the full
        // range, which also makes _SetUpScan demand both a DC and an AC table.
        m_spectralStart = 0;
        m_spectralEnd = 63;
        // Rows are decoded from one scan that holds every component.
        if (count != m_componentCount)
            _Throw(JpegErrorScanHeader);
    }
}

// ---------------------------------------------------------------------------
// Set-up

void CJpegDecoder::_SetUpFrame()
{
    if (m_componentCount != 1 && m_componentCount != 3)
        _Throw(JpegErrorComponents);
    for (int32_t i = 0; i < m_componentCount; ++i)
    {
        if (m_components[i].h == 0 || m_components[i].v == 0)
            _Throw(JpegErrorSampling);
    }
    int32_t lumaH = 1;
    int32_t lumaV = 1;
    // With one component each MCU is a single block whatever the sampling factors say, so lumaH
    // and lumaV stay 1.
    if (m_componentCount == 1)
        m_scanType = 0;
    else
    {
        const Component& luma = m_components[0];
        for (int32_t i = 1; i < 3; ++i)
        {
            if (m_components[i].h != 1 || m_components[i].v != 1)
                _Throw(JpegErrorSampling);
        }
        // _ConvertLine relies on this numbering: types 2 and 4 halve the chroma across, types 3
        // and 4 halve it down.
        if (luma.h == 1 && luma.v == 1)
            m_scanType = 1;
        else if (luma.h == 2 && luma.v == 1)
            m_scanType = 2;
        else if (luma.h == 1 && luma.v == 2)
            m_scanType = 3;
        else if (luma.h == 2 && luma.v == 2)
            m_scanType = 4;
        else
            _Throw(JpegErrorSampling);
        lumaH = luma.h;
        lumaV = luma.v;
    }
    m_mcuWidth = 8 * lumaH;
    m_mcuHeight = 8 * lumaV;
    m_blocksPerMcu = m_componentCount == 1 ? 1 : lumaH * lumaV + 2;
    // Rounded up to whole MCUs: a width of 100 with 16-pixel MCUs needs 7, covering 112 pixels.
    m_mcusPerRow = (m_width + m_mcuWidth - 1) / m_mcuWidth;
    m_mcusPerColumn = (m_height + m_mcuHeight - 1) / m_mcuHeight;
    m_blocksPerMcuRow = m_mcusPerRow * m_blocksPerMcu;
    if (m_blocksPerMcuRow > MaxBlocksPerMcuRow)
        _Throw(JpegErrorLimits);

    for (int32_t i = 0; i < m_componentCount; ++i)
    {
        Component& component = m_components[i];
        component.mcuBlocksH = i == 0 ? lumaH : 1;
        component.mcuBlocksV = i == 0 ? lumaV : 1;
        // Two block counts are kept. At width 101 with luma 2 x 1, luma has 101 samples in 13
        // blocks, but the 7 MCUs hold 14. Scans of one component code the 13, while interleaved
        // scans and the buffers use the 14.
        const int32_t sampleWidth = (m_width * component.mcuBlocksH + lumaH - 1) / lumaH;
        const int32_t sampleHeight = (m_height * component.mcuBlocksV + lumaV - 1) / lumaV;
        component.blocksAcross = (sampleWidth + 7) / 8;
        component.blocksDown = (sampleHeight + 7) / 8;
        component.bufferAcross = m_mcusPerRow * component.mcuBlocksH;
        component.bufferDown = m_mcusPerColumn * component.mcuBlocksV;
        component.planeStride = component.bufferAcross * 8;
        // Holds the samples of one MCU row only; _DecodeMcuRow overwrites it for each row.
        component.plane = static_cast<uint8_t*>(_Allocate(size_t(component.planeStride) * 8 * component.mcuBlocksV));
    }

    m_lineBytes = m_width * m_bytesPerPixel;
    const size_t lineBufferBytes = size_t((m_width + 15) & ~15) * m_bytesPerPixel;
    m_lines[0] = static_cast<uint8_t*>(_Allocate(lineBufferBytes));
    m_lines[1] = static_cast<uint8_t*>(_Allocate(lineBufferBytes));

    if (m_componentCount == 3)
    {
        int32_t* tables = static_cast<int32_t*>(_Allocate(4 * 256 * sizeof(int32_t)));
        m_crToRed = tables;
        m_cbToBlue = tables + 256;
        m_cbToGreen = tables + 512;
        m_crToGreen = tables + 768;
        for (int32_t i = 0; i < 256; ++i)
        {
            const int32_t c = i - 128;
            m_crToRed[i] = (91882 * c + 32768) >> 16;
            m_cbToBlue[i] = (116130 * c + 32768) >> 16;
            // The rounding half sits in the Cb table alone and both green tables stay unshifted,
            // so the sum of the two is rounded once, when ConvertPixels shifts it.
            m_cbToGreen[i] = -22554 * c + 32768;
            m_crToGreen[i] = -46802 * c;
        }
    }
    uint8_t* clamp = static_cast<uint8_t*>(_Allocate(ClampSize));
    for (int32_t i = 0; i < ClampSize; ++i)
        clamp[i] = static_cast<uint8_t>(std::clamp(i - ClampOffset, 0, 255));
    // Points into the middle of the table, so that negative sums can be used as indices directly;
    // the block itself is freed through m_blocks.
    m_clamp = clamp + ClampOffset;

    m_linesLeft = m_height;
    m_linesLeftInRow = 0;
    m_mcuRow = 0;
}

// A DC table's symbol is the size of a difference, an AC table's a run and
// a size.
void CJpegDecoder::_BuildLookup(JpegHuffmanTable& table, bool ac)
{
    std::memset(table.lookup, 0, sizeof(table.lookup));
    int32_t code = 0;
    int32_t index = 0;
    for (int32_t length = 1; length <= 16; ++length)
    {
        const int32_t count = table.counts[length];
        // Adding this offset to a code of this length gives its symbol's index. With two codes of
        // length 2 (00 and 01), the first of length 3 is 100, or 4, and its index is 2, so the
        // offset is -2.
        table.valueOffset[length] = index - code;
        for (int32_t i = 0; i < count; ++i)
        {
            if (length <= LookupBits)
            {
                const int32_t symbol = table.symbols[index];
                const int32_t size = ac ? symbol & 15 : symbol;
                // A short code owns every entry that begins with it, one for each pattern of the
                // bits behind it.
                const int32_t first = code << (LookupBits - length);
                const int32_t span = 1 << (LookupBits - length);
                for (int32_t j = 0; j < span; ++j)
                {
                    // An entry that is not ready holds the code's length in its low bits and the
                    // symbol from bit 8. Entries left at 0 belong to codes longer than LookupBits
                    // or to no code at all.
                    int32_t entry = length | symbol << 8;
                    // When the magnitude bits fit into the look-up too, the entry carries the
                    // finished value and the total bit count, sparing a second read. AC symbols of
                    // size 0 are never made ready, because they mean an end of block or a run of
                    // zeros and need their own handling; a DC size of 0 is simply a difference of
                    // 0.
                    if ((size > 0 || !ac) && length + size <= LookupBits)
                    {
                        const int32_t next = first + j;
                        const int32_t bits = (next >> (LookupBits - length - size)) & ((1 << size) - 1);
                        const int32_t value = size ? Extend(bits, size) : 0;
                        entry = int32_t(uint32_t(value) << 16) | symbol << 8 | EntryReady | (length + size);
                    }
                    table.lookup[first + j] = entry;
                }
            }
            ++code;
            ++index;
        }
        // A length without codes gets -1, which no bit pattern can be at or below, so
        // _DecodeLongCode passes on to the next length.
        table.maxCode[length] = count ? code - 1 : -1;
        code <<= 1;
    }
    table.maxCode[17] = 0x7FFFFFFF;
}

void CJpegDecoder::_SetUpScan()
{
    for (int32_t i = 0; i < m_scanCount; ++i)
    {
        // Checked here once for the scan, so that the block decoders can index the tables without
        // tests. A DC table is asked for only when the scan starts at coefficient 0, an AC table
        // only when it goes beyond 0.
        const Component& component = m_components[m_scanComponents[i]];
        if (component.quantTable > 3 || !m_quantDefined[component.quantTable])
            _Throw(JpegErrorNoQuantTable);
        if (m_spectralStart == 0 && (component.dcTable > 3 || !m_huffman[component.dcTable]))
            _Throw(JpegErrorNoHuffmanTable);
        if (m_spectralEnd > 0 && (component.acTable > 7 || !m_huffman[component.acTable]))
            _Throw(JpegErrorNoHuffmanTable);
    }
    // Slots 0-3 hold the DC tables, 4-7 the AC tables.
    for (int32_t slot = 0; slot < 8; ++slot)
    {
        // Rebuilt for each scan, since segments between scans may have replaced a table.
        if (m_huffman[slot])
            _BuildLookup(*m_huffman[slot], slot >= 4);
    }
    for (Component& component : m_components)
        component.dcPredictor = 0;
    m_eobRun = 0;
    m_restartsLeft = m_restartInterval;
    m_nextRestart = 0;
    _ResetBits();
}

// ---------------------------------------------------------------------------
// Entropy decoding

int32_t CJpegDecoder::_DecodeLongCode(BitState& bits, const JpegHuffmanTable& table)
{
    const int32_t next16 = Peek(bits.buffer, 16);
    // Starts above LookupBits because shorter codes would have been found in the look-up. Codes of
    // one length are consecutive and a longer code's prefix lies above them, so the first length
    // whose maxCode is not exceeded is the right one.
    for (int32_t length = LookupBits + 1; length <= 16; ++length)
    {
        const int32_t code = next16 >> (16 - length);
        if (code <= table.maxCode[length])
        {
            SkipBits(bits.buffer, bits.count, length);
            return table.symbols[(code + table.valueOffset[length]) & 0xFF];
        }
    }
    // A bit pattern that is no code of the table.
    _Throw(JpegErrorEntropyData);
}

// The symbol of an entry that is not ready (its magnitude bits, if any, are
// still to be taken), its code taken.
inline int32_t CJpegDecoder::_DecodeSymbol(BitState& bits, int32_t entry, const JpegHuffmanTable& table)
{
    if ((entry & EntryBitsMask) == 0)
    {
        BitState slow = bits;
        const int32_t symbol = _DecodeLongCode(slow, table);
        bits = slow;
        return symbol;
    }
    SkipBits(bits.buffer, bits.count, entry & EntryBitsMask);
    return (entry >> 8) & 0xFF;
}

// The look-up entry of the next bits, with at least 32 of them in hand.
inline int32_t CJpegDecoder::_LookUp(BitState& bits, const JpegHuffmanTable& table)
{
    // 32 bits cover the longest code, 16, together with the bits that may follow it: at most 11
    // for a DC difference, 10 for a coefficient and 14 for an end-of-band run. Callers can
    // therefore take those without filling again.
    if (bits.count < 32)
        _FillBits(bits);
    return table.lookup[Peek(bits.buffer, LookupBits)];
}

// Takes a ready AC entry; the position of its coefficient after k.
inline int32_t CJpegDecoder::_TakeReady(BitState& bits, int32_t entry, int32_t k)
{
    k += EntryRun(entry);
    // A ready entry's count covers the code and its magnitude bits, so both are consumed in one
    // step.
    SkipBits(bits.buffer, bits.count, entry & EntryBitsMask);
    // Tested before the caller uses k as an index; a run can carry it up to 15 places past the
    // block.
    if (k > 63)
        _Throw(JpegErrorEntropyData);
    return k;
}

void CJpegDecoder::_ProcessRestart()
{
    // Drops the padding bits before the marker and lifts the stop that _FillBits set there; the
    // marker itself was pushed back and is found by the search below.
    _ResetBits();
    int32_t searched = 0;
    while (_ReadByte() != 0xFF)
    {
        if (++searched >= RestartSearchBytes)
            _Throw(JpegErrorRestart);
    }
    int32_t marker = _ReadByte();
    while (marker == 0xFF)
        marker = _ReadByte();
    // Restart markers must come in turn, 0xD0 to 0xD7 and round again, so a lost or repeated one
    // is noticed here.
    if (marker != 0xD0 + m_nextRestart)
        _Throw(JpegErrorRestart);
    for (Component& component : m_components)
        component.dcPredictor = 0;
    m_eobRun = 0;
    m_restartsLeft = m_restartInterval;
    m_nextRestart = (m_nextRestart + 1) & 7;
}

inline void CJpegDecoder::_CheckRestart()
{
    if (m_restartInterval)
    {
        // Tested before an MCU instead of after it: with an interval of 4 the marker is looked for
        // ahead of the fifth MCU, and none is expected behind the last one of the scan.
        if (m_restartsLeft == 0)
            _ProcessRestart();
        --m_restartsLeft;
    }
}

// The DC difference of the next block, added to the component's predictor
// (kept in 16 bits, as the coefficients are); the predictor's new value.
inline int32_t CJpegDecoder::_DecodeDc(BitState& bits, Component& component, const JpegHuffmanTable& table)
{
    const int32_t entry = _LookUp(bits, table);
    int32_t difference = 0;
    if (entry & EntryReady)
    {
        SkipBits(bits.buffer, bits.count, entry & EntryBitsMask);
        difference = EntryValue(entry);
    }
    else
    {
        const int32_t size = _DecodeSymbol(bits, entry, table);
        if (size > 11)
            _Throw(JpegErrorEntropyData);
        if (size)
            difference = Extend(TakeBits(bits.buffer, bits.count, size), size);
    }
    component.dcPredictor = static_cast<int16_t>(component.dcPredictor + difference);
    return component.dcPredictor;
}

// The block must be all zero on entry, as only coded coefficients are written. The bit state is
// worked on in a local copy and stored back at the end; when something throws it is not stored,
// which does no harm because a failure ends the decoding.
void CJpegDecoder::_DecodeBlockSequential(Component& component, int16_t* block)
{
    const JpegHuffmanTable& dcTable = *m_huffman[component.dcTable];
    const JpegHuffmanTable& acTable = *m_huffman[component.acTable];
    BitState bits = m_bits;
    block[0] = static_cast<int16_t>(_DecodeDc(bits, component, dcTable));

    for (int32_t k = 1; k < 64;)
    {
        const int32_t entry = _LookUp(bits, acTable);
        if (entry & EntryReady)
        {
            k = _TakeReady(bits, entry, k);
            block[JpegZigZagToNatural[k]] = static_cast<int16_t>(EntryValue(entry));
            ++k;
            continue;
        }
        const int32_t symbol = _DecodeSymbol(bits, entry, acTable);
        const int32_t run = symbol >> 4;
        const int32_t size = symbol & 15;
        if (size)
        {
            k += run;
            if (k > 63 || size > 10)
                _Throw(JpegErrorEntropyData);
            block[JpegZigZagToNatural[k]] =
                static_cast<int16_t>(Extend(TakeBits(bits.buffer, bits.count, size), size));
            ++k;
        }
        else
        {
            // Size 0 means either 16 zeros (run 15) or that the rest of the block is zero.
            if (run != 15)
                break;
            // At k 48 the 16 zeros end exactly at 63 and the block is complete; at 49 they would
            // run past it.
            if (k + 15 > 63)
                _Throw(JpegErrorEntropyData);
            k += 16;
        }
    }
    m_bits = bits;
}

void CJpegDecoder::_DecodeDcFirst(Component& component, int16_t* dc)
{
    BitState bits = m_bits;
    // The predictor stays unscaled and only the stored value is moved up: 5 with m_approxLow 1 is
    // stored as 10. Multiplying also suits negative values.
    const int32_t value = _DecodeDc(bits, component, *m_huffman[component.dcTable]);
    *dc = static_cast<int16_t>(value * (1 << m_approxLow));
    m_bits = bits;
}

void CJpegDecoder::_DecodeDcRefine(int16_t* dc)
{
    BitState bits = m_bits;
    if (bits.count < 32)
        _FillBits(bits);
    // A refinement is one plain bit a block, without a Huffman code. Setting it works for negative
    // values too, as these are kept in two's complement: with m_approxLow 0, -10 becomes -9.
    if (TakeBits(bits.buffer, bits.count, 1))
        *dc = static_cast<int16_t>(*dc | (1 << m_approxLow));
    m_bits = bits;
}

void CJpegDecoder::_DecodeAcFirst(const Component& component, int16_t* block, uint64_t& nonzero)
{
    // This block lies in a run of blocks without further coefficients in the band, so nothing is
    // read for it.
    if (m_eobRun > 0)
    {
        --m_eobRun;
        return;
    }
    const JpegHuffmanTable& table = *m_huffman[component.acTable];
    BitState bits = m_bits;
    for (int32_t k = m_spectralStart; k <= m_spectralEnd;)
    {
        const int32_t entry = _LookUp(bits, table);
        if (entry & EntryReady)
        {
            k = _TakeReady(bits, entry, k);
            const int16_t value = static_cast<int16_t>(EntryValue(entry) * (1 << m_approxLow));
            block[JpegZigZagToNatural[k]] = value;
            // The mask is indexed by zigzag position, the block by natural position. It has to
            // mirror the block exactly, because _DecodeAcRefine decides from it which coefficients
            // get a correction bit.
            nonzero = (nonzero & ~(uint64_t(1) << k)) | uint64_t(value != 0) << k;
            ++k;
            continue;
        }
        const int32_t symbol = _DecodeSymbol(bits, entry, table);
        const int32_t run = symbol >> 4;
        const int32_t size = symbol & 15;
        if (size)
        {
            k += run;
            if (k > 63 || size > 10)
                _Throw(JpegErrorEntropyData);
            const int16_t value =
                static_cast<int16_t>(Extend(TakeBits(bits.buffer, bits.count, size), size) * (1 << m_approxLow));
            block[JpegZigZagToNatural[k]] = value;
            // A value shifted out of 16 bits leaves the coefficient 0.
            nonzero = (nonzero & ~(uint64_t(1) << k)) | uint64_t(value != 0) << k;
            ++k;
        }
        else if (run == 15)
        {
            if (k + 15 > 63)
                _Throw(JpegErrorEntropyData);
            k += 16;
        }
        else
        {
            // Run 3 followed by the bits 101 means 8 + 5 = 13 blocks. This block is the first of
            // them, so 12 are left after the decrement.
            m_eobRun = 1 << run;
            if (run)
                m_eobRun += TakeBits(bits.buffer, bits.count, run);
            --m_eobRun;
            break;
        }
    }
    m_bits = bits;
}

void CJpegDecoder::_DecodeAcRefine(const Component& component, int16_t* block, uint64_t& nonzero)
{
    const JpegHuffmanTable& table = *m_huffman[component.acTable];
    const int32_t plusOne = 1 << m_approxLow;
    const int32_t minusOne = -plusOne;
    const int32_t end = m_spectralEnd;
    const uint64_t band = BitsBelow(end + 1);
    BitState bits = m_bits;

    // The known coefficients at the positions of mask, in order, each get
    // one more bit of their magnitude.
    auto refine = [&](uint64_t mask) {
        while (mask)
        {
            const int32_t k = std::countr_zero(mask);
            mask &= mask - 1;
            int16_t& coefficient = block[JpegZigZagToNatural[k]];
            if (bits.count < 32)
                _FillBits(bits);
            const int32_t bit = TakeBits(bits.buffer, bits.count, 1);
            const int32_t known = coefficient;
            const int32_t away = known >= 0 ? plusOne : minusOne;
            // The step goes away from zero: with m_approxLow 1 a bit of 1 turns 4 into 6 and -4
            // into -6, while a bit of 0 leaves them. A coefficient that has this bit already is
            // not changed.
            coefficient = static_cast<int16_t>(known + (bit && (known & plusOne) == 0 ? away : 0));
        }
    };

    int32_t k = m_spectralStart;
    if (m_eobRun == 0)
    {
        for (; k <= end; ++k)
        {
            const int32_t entry = _LookUp(bits, table);
            int32_t run = 0;
            int32_t value = 0;
            if (entry & EntryReady)
            {
                // A new coefficient, its sign bit taken with the code.
                if (((entry >> 8) & 15) != 1)
                    _Throw(JpegErrorEntropyData);
                SkipBits(bits.buffer, bits.count, entry & EntryBitsMask);
                run = EntryRun(entry);
                value = EntryValue(entry) > 0 ? plusOne : minusOne;
            }
            else
            {
                const int32_t symbol = _DecodeSymbol(bits, entry, table);
                run = symbol >> 4;
                const int32_t size = symbol & 15;
                if (size)
                {
                    if (size != 1)
                        _Throw(JpegErrorEntropyData);
                    value = TakeBits(bits.buffer, bits.count, 1) ? plusOne : minusOne;
                }
                else if (run != 15)
                {
                    m_eobRun = 1 << run;
                    if (run)
                        m_eobRun += TakeBits(bits.buffer, bits.count, run);
                    break;
                }
            }
            // Pass run zero coefficients of the band (refining the known
            // ones on the way) and stop at the next zero one: the new
            // coefficient's place (ZRL passes 16 zeros, placing nothing).
            // Without that many zeros the stop is just behind the band.
            const uint64_t ahead = band & ~BitsBelow(k);
            uint64_t zeros = ahead & ~nonzero;
            // Each step clears the lowest zero position. From k 5 with run 1 and position 6
            // already nonzero, the zeros are 5, 7, 8 and on: 5 is dropped, the new coefficient
            // goes to 7, and 6 is refined on the way.
            for (int32_t r = run; r > 0 && zeros; --r)
                zeros &= zeros - 1;
            const int32_t stop = zeros ? std::countr_zero(zeros) : end + 1;
            // The correction bits follow the code and the sign in the stream, so this must come
            // after both and before the next look-up. The new coefficient is placed afterwards and
            // so is not refined itself.
            refine(ahead & nonzero & BitsBelow(stop));
            k = stop;
            if (value)
            {
                if (k > 63)
                    _Throw(JpegErrorEntropyData);
                block[JpegZigZagToNatural[k]] = static_cast<int16_t>(value);
                nonzero |= uint64_t(1) << k;
            }
        }
    }
    // The run may have begun in this block, with k where its code was met, or in an earlier one,
    // with k still at the start of the band.
    if (m_eobRun > 0)
    {
        // The rest of the band of a block in an end-of-band run.
        if (k <= end)
            refine(band & ~BitsBelow(k) & nonzero);
        --m_eobRun;
    }
    m_bits = bits;
}

void CJpegDecoder::_DecodeProgressiveScan()
{
    // A scan holds either DC values alone, for one or more components, or a band of AC
    // coefficients of a single component.
    if (m_spectralEnd < m_spectralStart || m_spectralEnd > 63 || (m_spectralStart != 0 && m_scanCount > 1) ||
        (m_spectralStart == 0 && m_spectralEnd != 0))
        _Throw(JpegErrorSpectralSelection);
    // 0 marks a first pass; a refinement adds exactly one bit below those already known.
    if (m_approxHigh != 0 && m_approxHigh != m_approxLow + 1)
        _Throw(JpegErrorApproximation);
    _SetUpScan();

    const bool dc = m_spectralStart == 0;
    const bool refine = m_approxHigh != 0;
    auto decodeBlock = [&](Component& component, int32_t bx, int32_t by) {
        // Guards the coefficient buffers, which are indexed directly from here on.
        if (bx >= component.bufferAcross || by >= component.bufferDown)
            _Throw(JpegErrorLimits);
        const size_t index = size_t(by) * component.bufferAcross + bx;
        if (dc)
        {
            if (refine)
                _DecodeDcRefine(component.dcBuffer + index);
            else
                _DecodeDcFirst(component, component.dcBuffer + index);
        }
        else if (refine)
            _DecodeAcRefine(component, component.acBuffer + index * 64, component.nonzero[index]);
        else
            _DecodeAcFirst(component, component.acBuffer + index * 64, component.nonzero[index]);
    };

    if (m_scanCount == 1)
    {
        // A scan of one component covers that component's blocks alone.
        Component& component = m_components[m_scanComponents[0]];
        for (int32_t by = 0; by < component.blocksDown; ++by)
        {
            for (int32_t bx = 0; bx < component.blocksAcross; ++bx)
            {
                // In a scan of one component each block is an MCU of its own, so the restart
                // interval counts blocks.
                _CheckRestart();
                decodeBlock(component, bx, by);
            }
        }
    }
    else
    {
        for (int32_t my = 0; my < m_mcusPerColumn; ++my)
        {
            for (int32_t mx = 0; mx < m_mcusPerRow; ++mx)
            {
                _CheckRestart();
                for (int32_t i = 0; i < m_scanCount; ++i)
                {
                    Component& component = m_components[m_scanComponents[i]];
                    for (int32_t v = 0; v < component.mcuBlocksV; ++v)
                    {
                        for (int32_t h = 0; h < component.mcuBlocksH; ++h)
                            decodeBlock(component, mx * component.mcuBlocksH + h, my * component.mcuBlocksV + v);
                    }
                }
            }
        }
    }
    // The next scan's bit reader starts afresh; a marker it stopped at was
    // pushed back.
    _ResetBits();
}

void CJpegDecoder::_ReadToEndOfImage()
{
    _ResetBits();
    // Anything returned before the end marker is passed over. A stream that breaks off still ends
    // the loop, through the end markers _ReadByte supplies.
    while (_NextMarker() != MarkerEoi)
    {
    }
}

// ---------------------------------------------------------------------------
// Output

inline void CJpegDecoder::_InverseDct(const int16_t* block, const Component& component, uint8_t* out,
                                      int32_t stride)
{
    // Each transform needs its own table: the fast ones expect the AAN scales multiplied in, the
    // integer one expects the plain entries.
    if (m_useFastPath && m_useSimd)
        JpegIdctFast(block, m_quantFast[component.quantTable], out, stride);
    else if (m_useFastPath)
        JpegIdctFastScalar(block, m_quantFast[component.quantTable], out, stride);
    else
        JpegIdctInteger(block, m_quantPlain[component.quantTable], out, stride);
}

void CJpegDecoder::_DecodeMcuRow()
{
    alignas(16) int16_t block[64];
    const int32_t row = m_mcuRow++;
    if (m_progressive)
    {
        // All scans were read by BeginDecoding, so a row only needs its coefficients transformed.
        // The DC values live in their own buffer and are put into place 0 of the copy.
        for (int32_t c = 0; c < m_componentCount; ++c)
        {
            Component& component = m_components[c];
            for (int32_t v = 0; v < component.mcuBlocksV; ++v)
            {
                const int32_t by = row * component.mcuBlocksV + v;
                for (int32_t bx = 0; bx < component.bufferAcross; ++bx)
                {
                    const size_t index = size_t(by) * component.bufferAcross + bx;
                    std::memcpy(block, component.acBuffer + index * 64, sizeof(block));
                    block[0] = component.dcBuffer[index];
                    _InverseDct(block, component, component.plane + v * 8 * component.planeStride + bx * 8,
                                component.planeStride);
                }
            }
        }
        return;
    }

    for (int32_t mx = 0; mx < m_mcusPerRow; ++mx)
    {
        // Sequential data is decoded as rows are asked for, so the bit state and the predictors
        // carry over from one call to the next, and the rows must be taken in order.
        _CheckRestart();
        for (int32_t i = 0; i < m_scanCount; ++i)
        {
            Component& component = m_components[m_scanComponents[i]];
            for (int32_t v = 0; v < component.mcuBlocksV; ++v)
            {
                for (int32_t h = 0; h < component.mcuBlocksH; ++h)
                {
                    std::memset(block, 0, sizeof(block));
                    _DecodeBlockSequential(component, block);
                    const int32_t bx = mx * component.mcuBlocksH + h;
                    _InverseDct(block, component, component.plane + v * 8 * component.planeStride + bx * 8,
                                component.planeStride);
                }
            }
        }
    }
    // m_mcuRow was raised on entry, so equality means that the row just decoded was the last.
    if (m_mcuRow == m_mcusPerColumn)
        _ReadToEndOfImage();
}

namespace
{
// The colour conversion's tables (set up with the frame).
struct ColourTables
{
    const int32_t* crToRed;
    const int32_t* cbToBlue;
    const int32_t* cbToGreen;
    const int32_t* crToGreen;
    const uint8_t* clamp;
};

// Pixels from..width-1 of a line, by the tables: red, green, blue and a zero
// byte, or blue, green, red. With Pairs one chroma sample serves two
// neighbouring pixels.
template <bool Pairs, bool Bgr>
void ConvertPixels(const ColourTables& t, const uint8_t* y, const uint8_t* cb, const uint8_t* cr, int32_t from,
                   int32_t width, uint8_t* out)
{
    for (int32_t x = from; x < width; ++x)
    {
        // With pairs, pixels 4 and 5 both use chroma sample 2.
        const int32_t c = Pairs ? x >> 1 : x;
        const int32_t luminance = y[x];
        const uint8_t red = t.clamp[luminance + t.crToRed[cr[c]]];
        const uint8_t green = t.clamp[luminance + ((t.cbToGreen[cb[c]] + t.crToGreen[cr[c]]) >> 16)];
        const uint8_t blue = t.clamp[luminance + t.cbToBlue[cb[c]]];
        if (Bgr)
        {
            out[3 * x] = blue;
            out[3 * x + 1] = green;
            out[3 * x + 2] = red;
        }
        else
        {
            // Stored as one 32-bit number, which a little-endian machine lays out as red, green,
            // blue, zero.
            const uint32_t pixel = uint32_t(red) | uint32_t(green) << 8 | uint32_t(blue) << 16;
            std::memcpy(out + 4 * x, &pixel, 4);
        }
    }
}
} // namespace

// The line at m_rowLine of the decoded MCU row into out: 4-byte pixels (or
// grey samples) as Decode gives them, or 3-byte blue, green, red.
void CJpegDecoder::_ConvertLine(uint8_t* out, bool bgr)
{
    const Component& luma = m_components[0];
    const uint8_t* y = luma.plane + m_rowLine * luma.planeStride;
    if (m_scanType == 0)
    {
        if (!bgr)
        {
            std::memcpy(out, y, m_width);
            return;
        }
        for (int32_t x = m_useSimd ? JpegGreyToBgrSimd(y, m_width, out) : 0; x < m_width; ++x)
            out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = y[x];
        return;
    }
    const int32_t chromaLine = m_scanType >= 3 ? m_rowLine >> 1 : m_rowLine;
    const uint8_t* cb = m_components[1].plane + chromaLine * m_components[1].planeStride;
    const uint8_t* cr = m_components[2].plane + chromaLine * m_components[2].planeStride;
    const bool pairs = m_scanType == 2 || m_scanType == 4;
    // The SIMD forms do whole groups of 16 and return how far they got. At width 100 they can do
    // 96 pixels, and the tables finish 96 to 99; without SIMD the tables do them all.
    int32_t done = 0;
    if (m_useSimd && bgr)
        done = JpegYccToBgrSimd(y, cb, cr, m_width, pairs, out);
    else if (m_useSimd)
        done = JpegYccToRgbxSimd(y, cb, cr, m_width, pairs, out);
    const ColourTables tables{m_crToRed, m_cbToBlue, m_cbToGreen, m_crToGreen, m_clamp};
    if (pairs)
    {
        if (bgr)
            ConvertPixels<true, true>(tables, y, cb, cr, done, m_width, out);
        else
            ConvertPixels<true, false>(tables, y, cb, cr, done, m_width, out);
    }
    else if (bgr)
        ConvertPixels<false, true>(tables, y, cb, cr, done, m_width, out);
    else
        ConvertPixels<false, false>(tables, y, cb, cr, done, m_width, out);
}

// ---------------------------------------------------------------------------
// Public operations

CJpegDecoder::CJpegDecoder(CJpegInputStream* stream, bool useFastPath)
    : m_stream(stream), m_useFastPath(useFastPath), m_useSimd(SimdEnabled.load())
{
    try
    {
        m_stream->Attach();
        // Set once Attach has returned, so _FreeAll detaches only a stream that was attached.
        m_attached = true;
        m_inputBuffer =
            static_cast<uint8_t*>(_Allocate(InputSpareSize + InputDataSize + InputSpareSize));
        m_next = m_inputBuffer + InputSpareSize;
        m_bytesLeft = 0;
        // The result is not needed: an empty stream yields end markers only, and _ReadStart then
        // throws for want of a start marker.
        _Refill();
        _ReadStart();
        const int32_t marker = _NextMarker();
        if (marker == 0xC0 || marker == 0xC1)
            m_progressive = false;
        else if (marker == 0xC2)
            m_progressive = true;
        else if (marker == 0xC9)
            _Throw(JpegErrorArithmetic);
        else
            _Throw(JpegErrorFrameType);
        _ReadFrameHeader();
    }
    catch (const JpegFailure& failure)
    {
        // No JpegFailure leaves the constructor. The object stays with its error code set, and
        // BeginDecoding answers -1.
        _Fail(failure.code);
    }
}

CJpegDecoder::~CJpegDecoder()
{
    _FreeAll();
}

int32_t CJpegDecoder::BeginDecoding()
{
    // A repeated call succeeds without reading anything again.
    if (m_ready)
        return 0;
    if (m_errorCode)
        return -1;
    try
    {
        _SetUpFrame();
        if (!m_progressive)
        {
            // A sequential image stops right behind its first scan header; _DecodeMcuRow reads the
            // entropy data later.
            if (_NextMarker() != MarkerSos)
                _Throw(JpegErrorUnexpectedMarker);
            _ReadScanHeader();
            _SetUpScan();
        }
        else
        {
            for (int32_t i = 0; i < m_componentCount; ++i)
            {
                Component& component = m_components[i];
                // A progressive image needs the coefficients of the whole picture in memory, since
                // each scan adds only a band or a bit to them and no row is final before the last
                // scan.
                const size_t blocks = size_t(component.bufferAcross) * component.bufferDown;
                component.dcBuffer = static_cast<int16_t*>(_Allocate(blocks * sizeof(int16_t)));
                component.acBuffer = static_cast<int16_t*>(_Allocate(blocks * 64 * sizeof(int16_t)));
                component.nonzero = static_cast<uint64_t*>(_Allocate(blocks * sizeof(uint64_t)));
            }
            for (;;)
            {
                const int32_t marker = _NextMarker();
                if (marker == MarkerEoi)
                    break;
                if (marker != MarkerSos)
                    _Throw(JpegErrorUnexpectedMarker);
                _ReadScanHeader();
                _DecodeProgressiveScan();
            }
            // The rows are made with every component's table, also of a
            // component that no scan named.
            for (int32_t i = 0; i < m_componentCount; ++i)
            {
                const int32_t table = m_components[i].quantTable;
                if (table > 3 || !m_quantDefined[table])
                    _Throw(JpegErrorNoQuantTable);
            }
        }
        m_ready = true;
        return 0;
    }
    catch (const JpegFailure& failure)
    {
        _Fail(failure.code);
        return -1;
    }
}

// Decodes the next MCU row when the last one's lines are all given: 0 with
// a line to give at m_rowLine, else what Decode returns.
int32_t CJpegDecoder::_StartLine()
{
    if (m_errorCode || !m_ready)
        return -1;
    if (m_linesLeftInRow == 0)
    {
        if (m_linesLeft == 0)
            return 1;
        try
        {
            _DecodeMcuRow();
        }
        catch (const JpegFailure& failure)
        {
            _Fail(failure.code);
            // The caller gets this one code for whatever went wrong in the row. The actual code is
            // in m_errorCode, and the next call returns -1.
            return JpegErrorEntropyData;
        }
        // The last row gives only what is left: at height 100 with 16-line MCUs the seventh row
        // gives 4 lines.
        m_linesLeftInRow = std::min(m_mcuHeight, m_linesLeft);
        m_rowLine = 0;
    }
    return 0;
}

int32_t CJpegDecoder::Decode(const uint8_t*& line, int32_t& length)
{
    const int32_t status = _StartLine();
    if (status != 0)
        return status;
    // The two line buffers take turns, so a line stays readable through the next successful call
    // and is overwritten by the one after it. A failure frees both.
    uint8_t* out = m_lines[m_currentLine];
    m_currentLine ^= 1;
    _ConvertLine(out, false);
    ++m_rowLine;
    --m_linesLeftInRow;
    --m_linesLeft;
    line = out;
    length = m_lineBytes;
    return 0;
}

int32_t CJpegDecoder::DecodeBgr(uint8_t* out)
{
    const int32_t status = _StartLine();
    if (status != 0)
        return status;
    // Writes 3 bytes a pixel into the caller's memory, which must hold 3 times the width. The
    // counters are shared with Decode, so either method gives the line that follows the last one
    // given.
    _ConvertLine(out, true);
    ++m_rowLine;
    --m_linesLeftInRow;
    --m_linesLeft;
    return 0;
}
