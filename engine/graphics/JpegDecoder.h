#pragma once

#include <cstddef>
#include <cstdint>

class CJpegInputStream;

// Error codes of the decoder (negative, kept in its error code).
enum JpegError : int32_t
{
    JpegErrorHuffmanCounts = -200,       // code counts above 255, or no prefix code
    JpegErrorHuffmanSlot = -201,
    JpegErrorHuffmanLength = -202,
    JpegErrorQuantLength = -203,
    JpegErrorQuantNumber = -204,
    JpegErrorPrecision = -205,
    JpegErrorHeight = -206,
    JpegErrorWidth = -207,
    JpegErrorComponentCount = -208,
    JpegErrorFrameLength = -209,
    JpegErrorMarkerLength = -210,
    JpegErrorRestartLength = -211,
    JpegErrorScanHeader = -212,
    JpegErrorScanComponent = -213,
    JpegErrorArithmetic = -215,
    JpegErrorUnexpectedMarker = -216,
    JpegErrorNoStart = -217,
    JpegErrorFrameType = -218,
    JpegErrorQuantShort = -219,
    JpegErrorTooManyBlocks = -221,
    JpegErrorNoQuantTable = -222,
    JpegErrorNoHuffmanTable = -223,
    JpegErrorComponents = -225,
    JpegErrorSampling = -226,
    JpegErrorEntropyData = -227,
    JpegErrorRestart = -228,
    JpegErrorLimits = -229,
    JpegErrorSpectralSelection = -230,
    JpegErrorApproximation = -231,
    JpegErrorRead = -232,
    JpegErrorOutOfMemory = -233,
};

struct JpegHuffmanTable;

// A decoder for one Huffman-coded JPEG stream (baseline, extended
// sequential or progressive, 8-bit samples, grey or YCbCr with luma
// sampling 1x1, 2x1, 1x2 or 2x2), handing out one line at a time.
//
// Use: construct (reads up to the frame header), check the error code,
// BeginDecoding, then Decode until it returns 1. Any error frees every
// memory block at once; from then on each call returns -1.
class CJpegDecoder
{
public:
    CJpegDecoder(CJpegInputStream* stream, bool useFastPath);
    ~CJpegDecoder();
    CJpegDecoder(const CJpegDecoder&) = delete;
    CJpegDecoder& operator=(const CJpegDecoder&) = delete;

    // 0 when ready (at once when it already was), -1 on an error.
    int32_t BeginDecoding();

    // 0 with the next line, top to bottom (valid until the next call): width
    // pixels of 4 bytes (red, green, blue, unused) for colour, 1 byte for
    // grey. 1 once every line has been given, -1 after an error or before
    // BeginDecoding, -227 when decoding a new row of blocks fails (the
    // error code then tells why).
    int32_t Decode(const uint8_t*& line, int32_t& length);

    // As Decode, but the line is written to out as width pixels of blue,
    // green and red (grey in all three), 3 bytes each and nothing behind.
    int32_t DecodeBgr(uint8_t* out);

    int32_t GetErrorCode() const { return m_errorCode; }
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    int32_t GetComponentCount() const { return m_componentCount; }
    int32_t GetBytesPerPixel() const { return m_bytesPerPixel; }

    static constexpr int32_t MaxMemoryBlocks = 100;
    static constexpr int32_t InputDataSize = 4096;
    static constexpr int32_t InputSpareSize = 128; // push-back room in front, end markers behind

    // Decoders made from now on use the SIMD forms of the transform and the
    // colour conversion (on by default, where the machine has them) or the
    // scalar forms, which give the same samples.
    static void SetSimdEnabled(bool enabled);

private:
    struct Component
    {
        int32_t id = 0;
        int32_t h = 0; // sampling factors as the frame gives them
        int32_t v = 0;
        int32_t quantTable = 0;
        // Blocks of this component in one MCU of an interleaved scan.
        int32_t mcuBlocksH = 1;
        int32_t mcuBlocksV = 1;
        // This component's share of the image, in blocks (what a scan of it
        // alone covers).
        int32_t blocksAcross = 0;
        int32_t blocksDown = 0;
        // Progressive coefficients: MCUs per row * mcuBlocksH by MCUs per
        // column * mcuBlocksV blocks.
        int32_t bufferAcross = 0;
        int32_t bufferDown = 0;
        int16_t* dcBuffer = nullptr;
        int16_t* acBuffer = nullptr;
        // A word a block: bit k set while its coefficient k (zig-zag order)
        // is not 0, so that refinement scans visit only the known ones.
        uint64_t* nonzero = nullptr;
        // Samples of one MCU row.
        uint8_t* plane = nullptr;
        int32_t planeStride = 0;
        int32_t dcPredictor = 0;
        int32_t dcTable = 0;
        int32_t acTable = 0;
    };

    struct BitState
    {
        uint64_t buffer; // left-aligned: the next bit is bit 63; bits below count are 0
        int32_t count;
    };

    // Errors unwind to the public operation that is running.
    [[noreturn]] void _Throw(int32_t code) const;
    void _Fail(int32_t code);
    void* _Allocate(size_t bytes);
    void _FreeAll();

    // Input.
    bool _Refill();
    int32_t _ReadByte();
    int32_t _Read16();
    void _PushBack(int32_t byte);
    void _SkipBytes(int32_t count);
    void _FillBits(BitState& bits);
    void _FillBitsSlowly(BitState& bits);
    void _ResetBits();

    // Markers and headers.
    void _ReadStart();
    int32_t _NextMarker();
    void _ReadHuffmanTables();
    void _ReadQuantTables();
    void _ReadRestartInterval();
    void _ReadFrameHeader();
    void _ReadScanHeader();

    // Set-up.
    void _SetUpFrame();
    void _SetUpScan();
    void _BuildLookup(JpegHuffmanTable& table, bool ac);

    // Entropy decoding.
    int32_t _DecodeSymbol(BitState& bits, int32_t entry, const JpegHuffmanTable& table);
    int32_t _DecodeLongCode(BitState& bits, const JpegHuffmanTable& table);
    int32_t _LookUp(BitState& bits, const JpegHuffmanTable& table);
    int32_t _TakeReady(BitState& bits, int32_t entry, int32_t k);
    void _ProcessRestart();
    void _CheckRestart();
    int32_t _DecodeDc(BitState& bits, Component& component, const JpegHuffmanTable& table);
    void _DecodeBlockSequential(Component& component, int16_t* block);
    void _DecodeProgressiveScan();
    void _DecodeDcFirst(Component& component, int16_t* dc);
    void _DecodeDcRefine(int16_t* dc);
    void _DecodeAcFirst(const Component& component, int16_t* block, uint64_t& nonzero);
    void _DecodeAcRefine(const Component& component, int16_t* block, uint64_t& nonzero);
    void _ReadToEndOfImage();

    // Output.
    void _DecodeMcuRow();
    void _InverseDct(const int16_t* block, const Component& component, uint8_t* out, int32_t stride);
    int32_t _StartLine();
    void _ConvertLine(uint8_t* out, bool bgr);

    // Frame.
    int32_t m_width = 0;
    int32_t m_height = 0;
    bool m_progressive = false;
    int32_t m_componentCount = 0;
    Component m_components[4];

    // Tables. The fast form is pre-scaled for the AAN transform.
    int16_t m_quantFast[4][64] = {};
    int32_t m_quantPlain[4][64] = {};
    bool m_quantDefined[4] = {};
    JpegHuffmanTable* m_huffman[8] = {};

    // Scan.
    int32_t m_scanCount = 0;
    int32_t m_scanComponents[4] = {};
    int32_t m_spectralStart = 0;
    int32_t m_spectralEnd = 63;
    int32_t m_approxHigh = 0;
    int32_t m_approxLow = 0;
    int32_t m_restartInterval = 0;
    int32_t m_restartsLeft = 0;
    int32_t m_nextRestart = 0;
    int32_t m_eobRun = 0;

    // Geometry.
    int32_t m_scanType = 0;
    int32_t m_mcuWidth = 8;
    int32_t m_mcuHeight = 8;
    int32_t m_blocksPerMcu = 1;
    int32_t m_mcusPerRow = 0;
    int32_t m_mcusPerColumn = 0;
    int32_t m_blocksPerMcuRow = 0;
    int32_t m_mcuRow = 0;
    int32_t m_linesLeft = 0;
    int32_t m_linesLeftInRow = 0;
    int32_t m_rowLine = 0;

    // Output.
    int32_t m_bytesPerPixel = 0;
    int32_t m_lineBytes = 0;
    uint8_t* m_lines[2] = {};
    int32_t m_currentLine = 0;
    int32_t* m_crToRed = nullptr;
    int32_t* m_cbToBlue = nullptr;
    int32_t* m_cbToGreen = nullptr;
    int32_t* m_crToGreen = nullptr;
    const uint8_t* m_clamp = nullptr; // indexable from -384 to 639

    // Input.
    CJpegInputStream* m_stream = nullptr;
    uint8_t* m_inputBuffer = nullptr;
    uint8_t* m_next = nullptr;
    int32_t m_bytesLeft = 0;
    bool m_endOfStream = false;
    bool m_endMarkerToggle = false;
    BitState m_bits = {0, 0};
    bool m_markerHit = false; // the bit reader stopped at a marker and feeds zeros

    // Memory.
    void* m_blocks[MaxMemoryBlocks] = {};
    int32_t m_blockCount = 0;
    bool m_attached = false;

    // Status.
    int32_t m_errorCode = 0;
    bool m_ready = false;
    bool m_useFastPath = true;
    bool m_useSimd = true;
};
