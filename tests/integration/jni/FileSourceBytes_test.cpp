// The bytes of a fetched version as a Java host takes them: the whole file
// with a 0 after it, up to the longest length whose buffer still counts in
// an int; one byte more is refused before anything is allocated, and a read
// that comes up short hands over nothing. A stand-in device reports the
// size and never holds the bytes, so the limit costs no memory it touches.
#include <QtTest>

#include <QBuffer>

#include <memory>

#include "integration/jni/FileSourceBytes.h"
#include "support/qt/QtTestMain.h"

using namespace tmoxjni;

namespace {

// A device of a given size that gives out at most `gives` bytes in all,
// writing only the first and the last byte of each read.
class SizedDevice : public QIODevice {
public:
    SizedDevice(qint64 size, qint64 gives) : m_size(size), m_left(gives) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    qint64 size() const override { return m_size; }
    bool isSequential() const override { return false; }

protected:
    qint64 readData(char* data, qint64 max) override {
        const qint64 n = qMin(max, m_left);
        if (n > 0) {
            data[0] = 'a';
            data[n - 1] = 'z';
        }
        m_left -= n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    qint64 m_size;
    qint64 m_left;
};

}  // namespace

Q_DECLARE_METATYPE(tmoxjni::FileSourceRead)

class FileSourceBytesTest : public QObject {
    Q_OBJECT
private slots:
    void sizes_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("gives");
        QTest::addColumn<FileSourceRead>("read");
        QTest::newRow("empty") << qint64(0) << qint64(0) << FileSourceRead::Read;
        QTest::newRow("one byte") << qint64(1) << qint64(1) << FileSourceRead::Read;
        QTest::newRow("at the limit") << kMaxFileSourceLength << kMaxFileSourceLength << FileSourceRead::Read;
        QTest::newRow("one past the limit") << kMaxFileSourceLength + 1 << kMaxFileSourceLength + 1
                                            << FileSourceRead::TooLarge;
        QTest::newRow("4 GB") << (qint64(1) << 32) << qint64(0) << FileSourceRead::TooLarge;
        QTest::newRow("a short read") << qint64(10) << qint64(4) << FileSourceRead::Failed;
    }
    void sizes() {
        QFETCH(qint64, size);
        QFETCH(qint64, gives);
        QFETCH(FileSourceRead, read);
        SizedDevice device(size, gives);
        char* raw = reinterpret_cast<char*>(1);
        int length = -1;
        QCOMPARE(ReadFileSource(device, raw, length), read);
        std::unique_ptr<char[]> buffer(raw);
        if (read != FileSourceRead::Read) {
            QVERIFY(!buffer);
            QCOMPARE(length, 0);
            return;
        }
        QVERIFY(buffer);
        QCOMPARE(qint64(length), size);
        QCOMPARE(buffer[length], '\0');
        if (length > 1) {
            QCOMPARE(buffer[0], 'a');
            QCOMPARE(buffer[length - 1], 'z');
        }
    }

    // A real file's bytes, binary ones included, come through whole.
    void binaryBytes() {
        const QByteArray bytes("\x00\x80\xff\x7f" "\x00", 5);
        QBuffer file;
        file.setData(bytes);
        QVERIFY(file.open(QIODevice::ReadOnly));
        char* raw = nullptr;
        int length = 0;
        QCOMPARE(ReadFileSource(file, raw, length), FileSourceRead::Read);
        std::unique_ptr<char[]> buffer(raw);
        QCOMPARE(QByteArray(buffer.get(), length), bytes);
        QCOMPARE(buffer[length], '\0');
    }
};

TMOX_QTEST_CLASS(FileSourceBytesTest)
#include "FileSourceBytes_test.moc"
