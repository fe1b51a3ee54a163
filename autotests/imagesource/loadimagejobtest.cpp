// SPDX-FileCopyrightText: 2026 Brevlinder developers
// SPDX-License-Identifier: GPL-2.0-or-later

#include "loadimagejob.h"
#include "codeimages.h"
#include "documentfiles.h"
#include "pageddocument.h"
#include "pipedstandardinput.h"
#include "scanimagerunner.h"

#include <KIO/FileCopyJob>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QThreadPool>

#include <cstdio>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Brevlinder;
using namespace Brevlinder::ImageSource;
using Brevlinder::Test::PipedStandardInput;

namespace
{

const QString codeText = QStringLiteral("Brevlinder loads this code");
const QStringList documentTexts{QStringLiteral("page one"), QStringLiteral("page two"), QStringLiteral("page six")};
constexpr int timeout = 30000;
// How long a download may go without data in this test; rounded up, three seconds. Starting KIO's worker
// process on a busy machine takes a good part of that.
constexpr int noDataMilliseconds = 2500;

// What a finished job reported.
struct Outcome {
    bool finished = false;
    int error = -1;
    QString errorString;
    QImage image;
};

Outcome runJob(const QUrl &url)
{
    Outcome outcome;
    auto *job = new LoadImageJob(url);
    const auto connection = QObject::connect(job, &KJob::result, job, [&outcome](KJob *finishedJob) {
        outcome.finished = true;
        outcome.error = finishedJob->error();
        outcome.errorString = finishedJob->errorString();
        outcome.image = static_cast<LoadImageJob *>(finishedJob)->image();
    });
    job->start();
    const auto finished = [&outcome] {
        return outcome.finished;
    };
    // An unfinished job shows as error -1 in the comparisons of its caller.
    if (!QTest::qWaitFor(finished, timeout)) {
        QObject::disconnect(connection);
    }
    return outcome;
}

QString decode(const QImage &image)
{
    QString text;
    QObject receiver;
    auto *runner = new ScanImageRunner(image);
    QObject::connect(runner, &ScanImageRunner::scanFinished, &receiver, [&text](const ScanResult &scanResult) {
        text = scanResult.text();
    });
    QThreadPool::globalInstance()->start(runner);
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents(&receiver, QEvent::MetaCall);
    return text;
}

QString fileLoadError(const QUrl &url)
{
    return QStringLiteral("Could not load image from file %1.").arg(url.toDisplayString());
}

const QString stdinLoadError = QStringLiteral("Could not load image from stdin.");

// The error text is @p message, a space and a reason that matches @p reasonPattern.
bool hasReason(const QString &errorString, const QString &message, const QString &reasonPattern)
{
    const QString prefix = message + QLatin1Char(' ');
    if (!errorString.startsWith(prefix)) {
        qWarning().noquote() << "error text:" << errorString;
        return false;
    }
    const QString reason = errorString.mid(prefix.size());
    if (!QRegularExpression(reasonPattern).match(reason).hasMatch()) {
        qWarning().noquote() << "reason:" << reason;
        return false;
    }
    return true;
}

bool writeFile(const QString &fileName, const QByteArray &data)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// A port on 127.0.0.1 that nobody listens on: bound and released again. 0 if none could be had.
quint16 unusedPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) {
        return 0;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    quint16 port = 0;
    if (bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    close(fd);
    return port;
}

}

class LoadImageJobTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void testLocalFormats_data();
    void testLocalFormats();
    void testLocalFailure_data();
    void testLocalFailure();
    void testStandardInput_data();
    void testStandardInput();
    void testStandardInputFailure_data();
    void testStandardInputFailure();
    void testRemote();
    void testRemoteTypes_data();
    void testRemoteTypes();
    void testRemoteFailure_data();
    void testRemoteFailure();
    void testPasswordIsNeverShown();
    void testTransferFailure_data();
    void testTransferFailure();
    void testNoData_data();
    void testNoData();
    void testDeletedWhileCopying();
    void testKill_data();
    void testKill();
    void testNoTemporaryFile();
    void testDocument_data();
    void testDocument();

private:
    QStringList temporaryFiles() const;
    QUrl remoteUrl(const QString &path) const;

    QTemporaryDir m_dir;
    QTemporaryDir m_tempDir;
    QProcess m_server;
    quint16 m_port = 0;
    QByteArray m_png;
    QByteArray m_pdf;
};

void LoadImageJobTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    QVERIFY(m_tempDir.isValid());
    // Downloads land here, so the test sees exactly which temporary files the job leaves behind.
    qputenv("TMPDIR", QFile::encodeName(m_tempDir.path()));
    qputenv("BREVLINDER_LOAD_TIMEOUT_MS", QByteArray::number(noDataMilliseconds));

    const QImage code = Test::codeImage(ZXing::BarcodeFormat::QRCode, codeText, 6);
    const QString png = m_dir.filePath(QStringLiteral("code.png"));
    QVERIFY(code.save(png));
    QFile pngFile(png);
    QVERIFY(pngFile.open(QIODevice::ReadOnly));
    m_png = pngFile.readAll();
    QVERIFY(writeFile(m_dir.filePath(QStringLiteral("notimage.png")), QByteArrayLiteral("<html>Not found, really</html>\n")));
    QVERIFY(writeFile(m_dir.filePath(QStringLiteral("empty file.png")), {}));
    QVERIFY(code.save(m_dir.filePath(QStringLiteral("code.tga")), "tga"));
    m_pdf = Test::pdfOfCodes(documentTexts);
    QVERIFY(writeFile(m_dir.filePath(QStringLiteral("pages.pdf")), m_pdf));
    QVERIFY(Test::imagesOfCodes(m_dir.filePath(QStringLiteral("frames.gif")), documentTexts));

    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_server.start(QStringLiteral(PYTHON_EXECUTABLE), {QStringLiteral(TEST_HTTP_SERVER), m_dir.path(), QStringLiteral("300")});
    QVERIFY(m_server.waitForReadyRead(timeout));
    bool ok = false;
    m_port = m_server.readLine().trimmed().toUShort(&ok);
    QVERIFY(ok);
}

void LoadImageJobTest::cleanupTestCase()
{
    // No load, failed, timed out or deleted while copying, leaves a download behind.
    QTRY_COMPARE_WITH_TIMEOUT(temporaryFiles(), QStringList(), timeout);
    m_server.kill();
    m_server.waitForFinished(timeout);
}

QStringList LoadImageJobTest::temporaryFiles() const
{
    return QDir(m_tempDir.path()).entryList({QCoreApplication::applicationName() + QLatin1String(".*")}, QDir::Files | QDir::Hidden);
}

QUrl LoadImageJobTest::remoteUrl(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(m_port).arg(path));
}

void LoadImageJobTest::testLocalFormats_data()
{
    QTest::addColumn<QString>("fileName");

    const QImage code = Test::codeImage(ZXing::BarcodeFormat::QRCode, codeText, 6);
    const QString png = m_dir.filePath(QStringLiteral("code.png"));
    QTest::newRow("png") << png;

    for (const char *format : {"jpeg", "webp", "tiff"}) {
        const QString fileName = m_dir.filePath(QStringLiteral("code.") + QLatin1String(format));
        QImageWriter writer(fileName, format);
        QVERIFY2(writer.write(code), qPrintable(writer.errorString()));
        QTest::newRow(format) << fileName;
    }

    // Drawn by hand: one square per dark module.
    const QString svg = m_dir.filePath(QStringLiteral("code.svg"));
    QByteArray svgData =
        QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\"><rect width=\"%1\" height=\"%2\" fill=\"white\"/>")
            .arg(code.width())
            .arg(code.height())
            .toUtf8();
    for (int y = 0; y < code.height(); y += 6) {
        for (int x = 0; x < code.width(); x += 6) {
            if (qGray(code.pixel(x, y)) < 128) {
                svgData += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"6\" height=\"6\"/>").arg(x).arg(y).toUtf8();
            }
        }
    }
    svgData += "</svg>\n";
    QVERIFY(writeFile(svg, svgData));
    QTest::newRow("svg") << svg;

    // The formats of phones and of the web, made by their own encoders.
    const QString avif = m_dir.filePath(QStringLiteral("code.avif"));
    QVERIFY(Test::runTool(QStringLiteral("avifenc"), {QStringLiteral("--lossless"), png, avif}));
    QTest::newRow("avif") << avif;
    const QString heif = m_dir.filePath(QStringLiteral("code.heic"));
    QVERIFY(Test::runTool(QStringLiteral("heif-enc"), {QStringLiteral("--quality=90"), QStringLiteral("--output=") + heif, png}));
    QTest::newRow("heif") << heif;
    const QString jxl = m_dir.filePath(QStringLiteral("code.jxl"));
    QVERIFY(Test::runTool(QStringLiteral("cjxl"), {QStringLiteral("--distance=0"), png, jxl}));
    QTest::newRow("jpeg xl") << jxl;
}

void LoadImageJobTest::testLocalFormats()
{
    QFETCH(QString, fileName);

    const Outcome outcome = runJob(QUrl::fromLocalFile(fileName));

    QCOMPARE(outcome.error, 0);
    QVERIFY(outcome.errorString.isEmpty());
    QVERIFY(!outcome.image.isNull());
    QCOMPARE(decode(outcome.image), codeText);
}

void LoadImageJobTest::testLocalFailure_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing") << m_dir.filePath(QStringLiteral("missing.png")) << QStringLiteral("^No such file or directory\\.$");
    QTest::newRow("not an image") << m_dir.filePath(QStringLiteral("notimage.png")) << QStringLiteral("^It is text, not an image\\.$");
    QTest::newRow("empty, with a space in its name") << m_dir.filePath(QStringLiteral("empty file.png")) << QStringLiteral("^It is empty\\.$");
    QTest::newRow("directory") << m_dir.path() << QStringLiteral("^It is a folder, not a file\\.$");
}

void LoadImageJobTest::testLocalFailure()
{
    QFETCH(QString, fileName);
    QFETCH(QString, reason);
    const QUrl url = QUrl::fromLocalFile(fileName);

    const Outcome outcome = runJob(url);

    QCOMPARE(outcome.error, int(KJob::UserDefinedError));
    QVERIFY(hasReason(outcome.errorString, fileLoadError(url), reason));
    QVERIFY(outcome.errorString.contains(QLatin1String("file:///")));
}

void LoadImageJobTest::testStandardInput_data()
{
    QTest::addColumn<QUrl>("url");

    QTest::newRow("stdin:/") << QUrl(QStringLiteral("stdin:/"));
    QTest::newRow("stdin with a path") << QUrl(QStringLiteral("stdin:/some/path.png?query"));
}

void LoadImageJobTest::testStandardInput()
{
    QFETCH(QUrl, url);
    const PipedStandardInput input(m_png);

    const Outcome outcome = runJob(url);

    QCOMPARE(outcome.error, 0);
    QCOMPARE(decode(outcome.image), codeText);
    // Standard input belongs to the process and stays open.
    QVERIFY(fcntl(STDIN_FILENO, F_GETFD) != -1);
}

void LoadImageJobTest::testStandardInputFailure_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("earlierLoads");
    QTest::addColumn<QString>("reason");

    QTest::newRow("empty") << QByteArray() << 0 << QStringLiteral("^It is empty\\.$");
    QTest::newRow("not an image") << QByteArrayLiteral("hello") << 0 << QStringLiteral("^It is text, not an image\\.$");
    QTest::newRow("truncated image") << m_png.left(m_png.size() / 2) << 0 << QStringLiteral("^Unable to read image data\\.$");
    QTest::newRow("exhausted by an earlier load") << m_png << 1 << QStringLiteral("^It is empty\\.$");
}

void LoadImageJobTest::testStandardInputFailure()
{
    QFETCH(QByteArray, input);
    QFETCH(int, earlierLoads);
    QFETCH(QString, reason);
    const PipedStandardInput standardInput(input);
    const QUrl url(QStringLiteral("stdin:/"));
    for (int load = 0; load < earlierLoads; ++load) {
        QCOMPARE(runJob(url).error, 0);
    }

    const Outcome outcome = runJob(url);

    QCOMPARE(outcome.error, int(KJob::UserDefinedError));
    QVERIFY(hasReason(outcome.errorString, stdinLoadError, reason));
    QVERIFY(fcntl(STDIN_FILENO, F_GETFD) != -1);
}

void LoadImageJobTest::testRemote()
{
    QStringList filesWhileJobExists;
    bool finished = false;
    QPointer<LoadImageJob> job = new LoadImageJob(remoteUrl(QStringLiteral("code.png")));
    connect(job, &KJob::result, this, [&](KJob *finishedJob) {
        finished = true;
        QCOMPARE(finishedJob->error(), 0);
        QCOMPARE(decode(static_cast<LoadImageJob *>(finishedJob)->image()), codeText);
        filesWhileJobExists = temporaryFiles();
    });
    job->start();
    QTRY_VERIFY_WITH_TIMEOUT(finished, timeout);
    QCOMPARE(filesWhileJobExists.size(), 1);

    // The job deletes itself after its result, and its download with it.
    QTRY_VERIFY_WITH_TIMEOUT(job.isNull(), timeout);
    QCOMPARE(temporaryFiles(), QStringList());
}

void LoadImageJobTest::testRemoteTypes_data()
{
    QTest::addColumn<QString>("path");

    QTest::newRow("png") << QStringLiteral("code.png");
    // Without suffix and without a signature of its own, only the server's content type names the format.
    QTest::newRow("tga, by content type") << QStringLiteral("typed/code.tga?type=image/x-tga");
    // Slower than the timeout in all, but never silent for that long.
    QTest::newRow("in slow pieces") << QStringLiteral("drip/code.png");
}

void LoadImageJobTest::testRemoteTypes()
{
    QFETCH(QString, path);

    const Outcome outcome = runJob(remoteUrl(path));

    QCOMPARE(outcome.error, 0);
    QCOMPARE(decode(outcome.image), codeText);
}

void LoadImageJobTest::testRemoteFailure_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");

    QTest::newRow("not an image") << QStringLiteral("notimage.png") << QStringLiteral("^It is text, not an image\\.$");
    QTest::newRow("empty") << QStringLiteral("empty file.png") << QStringLiteral("^It is empty\\.$");
}

void LoadImageJobTest::testRemoteFailure()
{
    QFETCH(QString, path);
    QFETCH(QString, reason);
    const QUrl url = remoteUrl(path);

    const Outcome outcome = runJob(url);

    QCOMPARE(outcome.error, int(KJob::UserDefinedError));
    QVERIFY(hasReason(outcome.errorString, fileLoadError(url), reason));
    QVERIFY(outcome.errorString.contains(QLatin1String("http://127.0.0.1")));
}

// The URL in the message names the user but never the password, written out here rather than built by the call
// that the job itself makes.
void LoadImageJobTest::testPasswordIsNeverShown()
{
    const QUrl url(QStringLiteral("http://user:secret@127.0.0.1:%1/notimage.png").arg(m_port));

    const Outcome outcome = runJob(url);

    QCOMPARE(outcome.error, int(KJob::UserDefinedError));
    QCOMPARE(outcome.errorString,
             QStringLiteral("Could not load image from file http://user@127.0.0.1:%1/notimage.png. It is text, not an image.").arg(m_port));
    QVERIFY(!outcome.errorString.contains(QLatin1String("secret")));
}

void LoadImageJobTest::testTransferFailure_data()
{
    QTest::addColumn<QUrl>("url");
    // The reason, a pattern matched in any case.
    QTest::addColumn<QString>("reason");

    const quint16 closedPort = unusedPort();
    QVERIFY(closedPort != 0);

    QTest::newRow("not found") << remoteUrl(QStringLiteral("missing.png")) << QStringLiteral("^The file or folder .* does not exist\\.$");
    QTest::newRow("not found, with password") << QUrl(QStringLiteral("http://user:secret@127.0.0.1:%1/missing.png").arg(m_port))
                                              << QStringLiteral("^The file or folder .* does not exist\\.$");
    QTest::newRow("connection refused") << QUrl(QStringLiteral("http://127.0.0.1:%1/code.png").arg(closedPort)) << QStringLiteral("^Connection refused\\.$");
    QTest::newRow("connection refused, with password")
        << QUrl(QStringLiteral("http://user:secret@127.0.0.1:%1/code.png").arg(closedPort)) << QStringLiteral("^Connection refused\\.$");
    // The top-level domain "invalid" never resolves.
    QTest::newRow("unknown host, with password") << QUrl(QStringLiteral("http://user:secret@nonexistent.invalid/code.png"))
                                                 << QStringLiteral("^Host nonexistent\\.invalid not found\\.$");
}

void LoadImageJobTest::testTransferFailure()
{
    QFETCH(QUrl, url);
    QFETCH(QString, reason);

    // What KIO itself says about this URL.
    QTemporaryFile destination;
    QVERIFY(destination.open());
    KIO::FileCopyJob *copyJob = KIO::file_copy(url, QUrl::fromLocalFile(destination.fileName()), -1, KIO::Overwrite | KIO::HideProgressInfo);
    QSignalSpy copyResult(copyJob, &KJob::result);
    QVERIFY(copyResult.wait(timeout));
    const int kioError = copyJob->error();
    const QString kioErrorString = copyJob->errorString();

    const Outcome outcome = runJob(url);

    QVERIFY(hasReason(outcome.errorString, fileLoadError(url), QStringLiteral("(?i)") + reason));
    QVERIFY(!outcome.errorString.contains(QLatin1String("secret")));
    if (kioError != 0) {
        // KIO's own code and text pass through.
        QCOMPARE(outcome.error, kioError);
        QVERIFY(outcome.errorString.endsWith(QLatin1Char(' ') + kioErrorString));
    } else {
        // KIO took a failed connection for an empty download; the job is not fooled.
        QVERIFY(outcome.error != 0);
    }
}

void LoadImageJobTest::testNoData_data()
{
    QTest::addColumn<QString>("path");

    QTest::newRow("silent server") << QStringLiteral("silent");
    QTest::newRow("stalled download") << QStringLiteral("stall");
}

void LoadImageJobTest::testNoData()
{
    QFETCH(QString, path);
    const QUrl url = remoteUrl(path);
    QStringList messages;
    QPointer<LoadImageJob> job = new LoadImageJob(url);
    connect(job, &KJob::infoMessage, this, [&messages](KJob *, const QString &message) {
        messages.append(message);
    });
    Outcome outcome;
    connect(job, &KJob::result, this, [&outcome](KJob *finishedJob) {
        outcome.finished = true;
        outcome.error = finishedJob->error();
        outcome.errorString = finishedJob->errorString();
    });
    QElapsedTimer clock;
    clock.start();
    job->start();

    // While it waits, the job says what it loads.
    QTRY_COMPARE_WITH_TIMEOUT(messages, QStringList{QStringLiteral("Loading image from %1…").arg(url.toDisplayString())}, timeout);
    QTRY_VERIFY_WITH_TIMEOUT(outcome.finished, timeout);
    // A coarse timer may fire up to 5 % early.
    QVERIFY2(clock.elapsed() >= noDataMilliseconds * 95 / 100, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(outcome.error, int(KJob::UserDefinedError));
    QCOMPARE(outcome.errorString, fileLoadError(url) + QStringLiteral(" No data arrived for 3 seconds."));
    QCOMPARE(messages.size(), 1);

    QTRY_VERIFY_WITH_TIMEOUT(job.isNull(), timeout);
    QTRY_COMPARE_WITH_TIMEOUT(temporaryFiles(), QStringList(), timeout);
}

void LoadImageJobTest::testDeletedWhileCopying()
{
    auto *job = new LoadImageJob(remoteUrl(QStringLiteral("stall")));
    QSignalSpy result(job, &KJob::result);
    job->start();
    // The server says when it has sent the first bytes and stalls: from then on the download is under way.
    QByteArray serverOutput;
    QTRY_VERIFY_WITH_TIMEOUT((serverOutput += m_server.readAll()).contains("stalling"), timeout);
    QCOMPARE(result.count(), 0);

    delete job;

    // Killing the download must not make the dying job report a result.
    QCOMPARE(result.count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(temporaryFiles(), QStringList(), timeout);
}

void LoadImageJobTest::testKill_data()
{
    QTest::addColumn<bool>("fromStandardInput");
    QTest::newRow("stalled download") << false;
    QTest::newRow("standard input that stays silent") << true;
}

// A user gives up on a load that hangs: the job ends at once, reports that it was killed, leaves no read waiting
// on the pool and no download behind, and its image future ends without an image.
void LoadImageJobTest::testKill()
{
    QFETCH(bool, fromStandardInput);
    const PipedStandardInput silentInput(QByteArray(), PipedStandardInput::WriterKeptOpen);
    auto *job = new LoadImageJob(fromStandardInput ? QUrl(QStringLiteral("stdin:/")) : remoteUrl(QStringLiteral("stall")));
    QVERIFY(job->capabilities() & KJob::Killable);
    QSignalSpy result(job, &KJob::result);
    QFuture<QImage> image = job->imageFuture();
    job->start();
    if (fromStandardInput) {
        // The read is under way on the pool, waiting for a writer that never writes.
        QTRY_COMPARE_WITH_TIMEOUT(QThreadPool::globalInstance()->activeThreadCount(), 1, timeout);
    } else {
        QByteArray serverOutput;
        QTRY_VERIFY_WITH_TIMEOUT((serverOutput += m_server.readAll()).contains("stalling"), timeout);
    }

    QVERIFY(job->kill(KJob::EmitResult));
    QCOMPARE(result.count(), 1);
    QCOMPARE(job->error(), int(KJob::KilledJobError));
    QVERIFY(QThreadPool::globalInstance()->waitForDone(timeout));
    QTRY_VERIFY_WITH_TIMEOUT(image.isFinished(), timeout);
    QCOMPARE(image.resultCount(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(temporaryFiles(), QStringList(), timeout);
}

void LoadImageJobTest::testNoTemporaryFile()
{
    const auto restoreTempDir = qScopeGuard([tempDir = qgetenv("TMPDIR")] {
        qputenv("TMPDIR", tempDir);
    });
    // A file where the temporary directory should be: nothing can be created in it.
    qputenv("TMPDIR", QFile::encodeName(m_dir.filePath(QStringLiteral("code.png"))));
    QTemporaryFile probe;
    QVERIFY(!probe.open());
    const QString expectedError = probe.errorString();

    auto *job = new LoadImageJob(remoteUrl(QStringLiteral("code.png")));
    QSignalSpy result(job, &KJob::result);
    job->start();

    // Reported before start returned.
    QCOMPARE(result.count(), 1);
    QCOMPARE(job->error(), int(KJob::UserDefinedError));
    QCOMPARE(job->errorString(), expectedError);
    QVERIFY(!expectedError.isEmpty());
    QSignalSpy destroyed(job, &QObject::destroyed);
    QVERIFY(destroyed.wait(timeout));
}

void LoadImageJobTest::testDocument_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("name");

    for (const QString &name : {QStringLiteral("pages.pdf"), QStringLiteral("frames.gif")}) {
        QTest::newRow(qPrintable(name + QStringLiteral(", local"))) << QStringLiteral("local") << name;
        QTest::newRow(qPrintable(name + QStringLiteral(", remote"))) << QStringLiteral("remote") << name;
    }
    QTest::newRow("pages.pdf, on standard input") << QStringLiteral("stdin") << QStringLiteral("pages.pdf");
}

// The pages of a document stay readable after the job, and with it a download's temporary file, has gone.
void LoadImageJobTest::testDocument()
{
    QFETCH(QString, where);
    QFETCH(QString, name);
    const PipedStandardInput input(where == QLatin1String("stdin") ? m_pdf : QByteArray());
    const QUrl url = where == QLatin1String("local") ? QUrl::fromLocalFile(m_dir.filePath(name))
        : where == QLatin1String("remote")           ? remoteUrl(name)
                                                     : QUrl(QStringLiteral("stdin:/"));

    std::shared_ptr<Documents::PagedDocument> document;
    QImage image;
    QPointer<LoadImageJob> job = new LoadImageJob(url);
    connect(job, &KJob::result, this, [&](KJob *finishedJob) {
        QCOMPARE(finishedJob->error(), 0);
        image = job->image();
        document = job->document();
    });
    job->start();
    QTRY_VERIFY_WITH_TIMEOUT(job.isNull(), timeout);
    QTRY_COMPARE_WITH_TIMEOUT(temporaryFiles(), QStringList(), timeout);

    QCOMPARE(decode(image), documentTexts.at(0));
    QVERIFY(document);
    QCOMPARE(document->pageCount(), documentTexts.size());
    for (int index = documentTexts.size() - 1; index >= 0; --index) {
        QCOMPARE(decode(document->page(index)), documentTexts.at(index));
    }
}

QTEST_MAIN(LoadImageJobTest)

#include "loadimagejobtest.moc"
