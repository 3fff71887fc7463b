/*
 * Splits a file into lines, reading it in pieces. A plain file is read 256 KiB at a time. A bzip2
 * file is inflated up to 1 MiB per call through a Decompressor that keeps its unread input.
 * readMore appends new bytes to pending_, and next scans pending_ from consumed_ for the next
 * newline. next removes consumed bytes only before it reads more, so pending_ holds at most the
 * unfinished line plus one new piece.
 */
#include "platform/DataFileLines.h"

#include <bzlib.h>

namespace tessaly {

namespace {

// 1 << 18 is 262144 bytes of file per read; 1 << 20 is 1048576 bytes of output per decompression
// step.
constexpr qint64 kFilePiece = qint64(1) << 18;
constexpr qsizetype kDecompressedPiece = qsizetype(1) << 20;

QString bzip2Error(int code)
{
    switch (code) {
    case BZ_DATA_ERROR_MAGIC:
        return QStringLiteral("it is not a bzip2 file");
    case BZ_DATA_ERROR:
        return QStringLiteral("its compressed data is damaged");
    case BZ_MEM_ERROR:
        return QStringLiteral("there is not enough memory to decompress it");
    default:
        return QStringLiteral("bzip2 failed with code %1").arg(code);
    }
}

} // namespace

struct DataFileLines::Decompressor {
    bz_stream stream{};
    bool open = false;
    QByteArray input;   // compressed, read but not yet decompressed
    bool inputEnded = false;
    bool anyInput = false;

    // start clears the stream before each init, so a new stream after BZ_STREAM_END begins from a
    // fresh state. The two zeros passed to init ask for no diagnostic output and the normal memory
    // mode.
    void start()
    {
        stream = bz_stream{};
        const int code = BZ2_bzDecompressInit(&stream, 0, 0);
        if (code != BZ_OK)
            throw FileReadError(bzip2Error(code));
        open = true;
    }
    // The open flag keeps BZ2_bzDecompressEnd from running twice: once at a stream's end and again
    // in the destructor.
    void finish()
    {
        if (open)
            BZ2_bzDecompressEnd(&stream);
        open = false;
    }
    ~Decompressor() { finish(); }
};

DataFileLines::DataFileLines(const QString& path, qsizetype maxLineLength)
    : file_(path), maxLineLength_(maxLineLength)
{
    if (path.endsWith(QLatin1String(".bz2"))) {
        decompressor_ = std::make_unique<Decompressor>();
        decompressor_->start();
    }
}

DataFileLines::~DataFileLines() = default;

bool DataFileLines::readMore()
{
    if (!decompressor_) {
        const QByteArray piece = file_.read(kFilePiece);
        pending_ += piece;
        return !piece.isEmpty();
    }
    Decompressor& d = *decompressor_;
    for (;;) {
        // New input is read only once the previous input is fully used. An empty read marks the
        // end of the file, and anyInput records whether any byte ever arrived.
        if (d.input.isEmpty() && !d.inputEnded) {
            d.input = file_.read(kFilePiece);
            d.inputEnded = d.input.isEmpty();
            d.anyInput = d.anyInput || !d.input.isEmpty();
        }
        if (!d.open) {
            // After a stream's end: another stream may follow.
            if (d.input.isEmpty())
                return false;
            // bzip2 files may hold several streams in a row, so leftover input after one stream's
            // end starts a new one.
            d.start();
        }
        const qsizetype before = pending_.size();
        // The buffer is grown by a full piece for the decompressor to write into. It is then cut
        // back to the bytes actually produced, which is the piece size minus avail_out.
        pending_.resize(before + kDecompressedPiece);
        d.stream.next_in = d.input.data();
        d.stream.avail_in = unsigned(d.input.size());
        d.stream.next_out = pending_.data() + before;
        d.stream.avail_out = unsigned(kDecompressedPiece);
        const int code = BZ2_bzDecompress(&d.stream);
        pending_.resize(before + kDecompressedPiece - qsizetype(d.stream.avail_out));
        // Only the bytes the decompressor used are dropped. For example, with 1000 bytes of input
        // and 200 left in avail_in, the first 800 are removed.
        d.input.remove(0, d.input.size() - qsizetype(d.stream.avail_in));
        if (code == BZ_STREAM_END)
            d.finish();
        else if (code != BZ_OK)
            throw FileReadError(bzip2Error(code));
        // Any output ends the call. With no output the loop goes round again to fetch more input
        // or to start the next stream.
        if (pending_.size() > before)
            return true;
        // Nothing came out of a stream that has no more input: it ends early.
        if (d.open && d.input.isEmpty() && d.inputEnded)
            throw FileReadError(d.anyInput ? QStringLiteral("it is cut short (the compressed data ends early)")
                                           : QStringLiteral("it is empty, not a bzip2 file"));
    }
}

std::optional<QByteArrayView> DataFileLines::next()
{
    for (;;) {
        const qsizetype end = pending_.indexOf('\n', consumed_);
        if (end >= 0) {
            // A line of exactly maxLineLength bytes is still accepted; only a longer one fails.
            if (end - consumed_ > maxLineLength_)
                break;
            // The line is copied into line_, so the returned view stays valid while pending_ is
            // later compacted and grown.
            line_ = pending_.mid(consumed_, end - consumed_);
            consumed_ = end + 1;
            return QByteArrayView(line_);
        }
        // Without this check, a file with no newline would keep growing pending_ while waiting for
        // one.
        if (pending_.size() - consumed_ > maxLineLength_)
            break;
        // Keep only what is not handed out yet before reading more.
        pending_.remove(0, consumed_);
        consumed_ = 0;
        // Example: pending_ holds "ab\ncd". The first call returns "ab" and sets consumed_ to 3.
        // The next call finds no newline, compacts pending_ to "cd" and calls readMore. At the end
        // of the file it throws, because "cd" has no ending.
        if (!readMore()) {
            // Every line of a whole file ends: one that does not is the
            // place where a copy or a download stopped.
            if (!pending_.isEmpty())
                throw FileReadError(QStringLiteral("its last line has no end (the file is cut short)"));
            return std::nullopt;
        }
    }
    throw FileReadError(QStringLiteral("a line is longer than %1 bytes").arg(maxLineLength_));
}

} // namespace tessaly
