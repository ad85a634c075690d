#include "measure/Traces.h"

#include "platform/Canvas.h"
#include "platform/Database.h"
#include "platform/Files.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "state/InstrTypes.h"
#include "state/VyrModule.h"
#include "storage/SampleFile.h"
#include "ui/main/frmMain.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr int kMaxTraceLines = 50001;

// The first MonitorData row with these four key values; false when none.
// A field without a value never matches.
bool FindRow(Recordset& rs, uint8_t samType, int16_t samId, uint8_t channel, int16_t repeat)
{
    auto same = [&](const char* field, qint64 want) {
        const DbValue v = rs.Fields(QString::fromLatin1(field));
        if (v.IsNull())
            return false;
        bool ok = false;
        const double d = v.Raw().toDouble(&ok);
        return ok && d == double(want);
    };
    if (rs.BOF_() && rs.EOF_())
        return false;
    rs.MoveFirst();
    while (!rs.EOF_()) {
        if (same("SamType", samType) && same("SamID", samId) && same("Channel", channel) &&
            same("Repeat", repeat))
            return true;
        rs.MoveNext();
    }
    return false;
}

// True when `path` is `canonical` or one of its numbered alternatives
// (name_2.txt, name_3.txt, ...).
bool SameFamily(const QString& path, const QString& canonical)
{
    if (QDir::cleanPath(path) == QDir::cleanPath(canonical))
        return true;
    QString stem = QDir::cleanPath(canonical);
    if (stem.endsWith(QLatin1String(".txt")))
        stem.chop(4);
    static const QRegularExpression alt(QStringLiteral("^_[0-9]+\\.txt$"));
    const QString p = QDir::cleanPath(path);
    return p.startsWith(stem) && alt.match(p.mid(stem.size())).hasMatch();
}

// A name of the family that no file has yet.
QString FreeName(const QString& canonical)
{
    if (!FileExists(canonical))
        return canonical;
    QString stem = canonical;
    stem.chop(4);
    for (int i = 2;; ++i) {
        const QString p = stem + QStringLiteral("_%1.txt").arg(i);
        if (!FileExists(p))
            return p;
    }
}

void ReportUnsaved(const QString& path)
{
    MsgBox(QStringLiteral("信号曲线文件无法保存：") + QDir::toNativeSeparators(path),
           vbExclamation, QStringLiteral("提示"));
}

// A trace file is never larger than its longest lines: 64 bytes a point.
constexpr qint64 kMaxTraceFileBytes = qint64(kMaxTraceLines) * 64;

void ReportUnread(const QString& what, const QString& path)
{
    MsgBox(what + QDir::toNativeSeparators(path), vbExclamation, QStringLiteral("提示"));
}

// Where the trace file that a MonitorData row names is read: in the program's
// pic folder only, under the file name the row gives. A row written on
// another computer or under another program folder names a path there
// ("C:\Vyr\pic\test1-2-1-0.txt"); the trace files brought along with the sample
// file are found by their names. Empty when the row names no file.
QString TraceFileInPic(const QString& stored)
{
    const qsizetype sep = std::max(stored.lastIndexOf(QLatin1Char('/')), stored.lastIndexOf(QLatin1Char('\\')));
    const QString name = stored.mid(sep + 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    return AppPath() + QStringLiteral("/pic/") + name;
}

int32_t RoundedField(const QString& field)
{
    return CLng(double(CSng(Val(field))));
}

} // namespace

QString GetFileBaseName(const QString& Path)
{
    int lastSep = -1, lastDot = -1;
    for (int i = 0; i < Path.size(); ++i) {
        if (Path[i] == QLatin1Char('\\') || Path[i] == QLatin1Char('/'))
            lastSep = i;
        else if (Path[i] == QLatin1Char('.'))
            lastDot = i;
    }
    if (lastDot >= 0 && lastDot > lastSep)
        return Path.mid(lastSep + 1, lastDot - lastSep - 1);
    return ShortDate(QDate::currentDate());
}

QString SignalTraceFileName(uint8_t SamType, int16_t SamID, int16_t Repeat, uint8_t Channel)
{
    return AppPath() + QStringLiteral("/pic/test") + GetFileBaseName(vm.SampleFilePath) +
           QStringLiteral("%1-%2-%3-%4.txt").arg(SamType).arg(SamID).arg(Repeat).arg(Channel);
}

void SaveMonitorData(uint8_t SamType, int16_t SamID, uint8_t Channel, int16_t Repeat)
{
    // Nothing goes to pic for a sample file the program may not write: the
    // row naming the trace could not be stored, and the file the row of an
    // earlier reading names would be written over.
    if (SampleFileWriteRefusal(vm.SampleFilePath) != WriteRefusal::None) return;
    const int ch = Channel & 3;
    const QString canonical = SignalTraceFileName(SamType, SamID, Repeat, Channel);

    std::unique_ptr<Database> db;
    std::unique_ptr<Recordset> rs;
    bool found = false;
    QString ownPath;
    try {
        db = Database::Open(vm.SampleFilePath);
        rs = db->OpenRecordset(QStringLiteral("MonitorData"));
        found = FindRow(*rs, SamType, SamID, Channel, Repeat);
        if (found)
            ownPath = rs->Fields(QStringLiteral("filePath")).TextOrEmpty();
    } catch (const std::exception&) {
        rs.reset();
        db.reset();
        found = false;
    }

    // Rewrite our own file; never one that another sample file may point at.
    const QString path = (found && !ownPath.isEmpty() && SameFamily(ownPath, canonical))
                             ? ownPath
                             : FreeName(canonical);

    const QString folder = QFileInfo(path).absolutePath();
    QStringList lines;
    const int points = std::clamp<int32_t>(vm.TracePoints, 0, kMaxTraceLines);
    lines.reserve(points);
    for (int i = 0; i < points; ++i)
        lines << QStringLiteral("%1,%2,%3,%4,%5,%6")
                     .arg(SamType).arg(SamID).arg(i + 1).arg(Repeat).arg(Channel)
                     .arg(vm.Trace[ch][i]);
    if (!EnsureDir(folder) || !WriteTextLines(path, lines)) {
        if (rs)
            rs->Close();
        if (db)
            db->Close();
        ReportUnsaved(path);
        return;
    }
    if (!rs)
        return;   // the file is written; the sample file could not be opened

    try {
        if (found)
            rs->Edit();
        else
            rs->AddNew();
        rs->SetField(QStringLiteral("SamType"), int(SamType));
        rs->SetField(QStringLiteral("SamID"), int(SamID));
        rs->SetField(QStringLiteral("ID"), int(vm.TracePoints));
        rs->SetField(QStringLiteral("Repeat"), int(Repeat));
        rs->SetField(QStringLiteral("Channel"), int(Channel));
        rs->SetField(QStringLiteral("filePath"), path);
        rs->Update();
        rs->Close();
        db->Close();
    } catch (const std::exception&) {
        // No row: the trace file stays on disk.
    }
}

void LoadMonitorData(uint8_t SamType, int16_t SamID, uint8_t Channel, int16_t Repeat)
{
    QString stored;
    try {
        auto db = Database::Open(vm.SampleFilePath);
        auto rs = db->OpenRecordset(QStringLiteral("MonitorData"));
        if (FindRow(*rs, SamType, SamID, Channel, Repeat))
            stored = rs->Fields(QStringLiteral("filePath")).TextOrEmpty();
        rs->Close();
        db->Close();
    } catch (const std::exception&) {
        return;
    }
    const QString path = TraceFileInPic(stored);
    if (path.isEmpty() || !FileExists(path))
        return;
    if (QFileInfo(path).size() > kMaxTraceFileBytes) {
        ReportUnread(QStringLiteral("信号曲线文件过大，不是本软件的信号曲线，不能读取："), path);
        return;
    }
    const auto lines = ReadTextLines(path);
    if (!lines) {
        ReportUnread(QStringLiteral("信号曲线文件无法读取："), path);
        return;
    }

    int n = 0;
    bool whole = true;
    for (const QString& line : *lines) {
        if (n >= kMaxTraceLines)
            break;
        const QStringList f = line.split(QLatin1Char(','));
        int32_t c = -1, v = 0;
        try {
            c = RoundedField(f.value(4));
            v = RoundedField(f.value(5));
        } catch (const VbError&) {
            c = -1;
        }
        if (c < 0 || c > 3) {
            whole = false;
            break;
        }
        vm.Trace[c][n] = v;
        ++n;
    }
    // A file read in part gives the points before the line that could not be
    // read, never those mixed with the trace shown before.
    vm.TracePoints = n;
    const int ch = Channel & 3;
    int32_t peak = 0;
    for (int i = 0; i < n; ++i)
        peak = i == 0 ? vm.Trace[ch][0] : std::max(peak, vm.Trace[ch][i]);
    vm.PeakHeight[ch] = float(peak);
    if (!whole)
        ReportUnread(QStringLiteral("信号曲线文件无法完整读取，只显示其前%1点：").arg(n), path);
}

void DrawSignalTraces()
{
    frmMain& f = frmMain::Get();
    PictureBox* box = f.Picture2[0];
    const int channels = 4;

    double S = 0;
    for (int ch = 0; ch < channels; ++ch) {
        if (vm.ChannelOn[ch] == -1 && vm.PeakHeight[ch] > S)
            S = std::nearbyint(double(vm.PeakHeight[ch]));
    }
    if (S <= 1500)
        S = 1500;
    f.Label25[0]->setText(QString::number(qint64(S)));

    box->Cls();
    const int32_t tp = vm.TracePoints;
    if (tp < 3)
        return;
    box->Scale(0, 0, tp - 2, S);
    auto y = [S](double v) { return S - v; };

    if (InGroup(vm.InstrID, itgFourByteFrame)) {
        for (int k = 0; k <= tp - 3; ++k)
            for (int ch = 0; ch < 4; ++ch)
                if (vm.ChannelOn[ch] == -1)
                    box->Line(k, y(vm.Trace[ch][k]), k + 1, y(vm.Trace[ch][k + 1]),
                              vm.ChannelColor[ch]);
        return;
    }

    if (tp < 7 || tp > 6402)
        return;
    static int32_t buffer[2][6401];
    for (auto& slot : buffer)
        std::fill(std::begin(slot), std::end(slot), 0);
    for (int s = 0; s < 2; ++s) {
        for (int i = 5; i <= tp - 7; ++i) {
            double sum = 0;
            for (int j = i - 5; j <= i + 5; ++j)
                sum += vm.Trace[s][j];
            buffer[s][i] = int32_t(std::nearbyint(sum / 11.0));
        }
        for (int k = 0; k <= 5; ++k) {
            buffer[s][k] = vm.Trace[s][k];
            buffer[s][tp - 2 - k] = vm.Trace[s][tp - 2 - k];
        }
    }
    const bool pairs = InGroup(vm.InstrID, itgPairSelect);
    auto slotLine = [&](int s, int k, int32_t color) {
        box->Line(k, y(buffer[s][k]), k + 1, y(buffer[s][k + 1]), color);
    };
    for (int k = 0; k <= tp - 3; ++k) {
        if (vm.ChannelOn[0] == -1)
            slotLine(0, k, vm.ChannelColor[0]);
        if (vm.ChannelOn[1] == -1)
            slotLine(1, k, vm.ChannelColor[1]);
        if (pairs) {
            if (vm.ChannelOn[2] == -1)
                slotLine(0, k, vm.ChannelColor[2]);
            if (vm.ChannelOn[3] == -1)
                slotLine(1, k, vm.ChannelColor[3]);
        }
    }
}
