#include "platform/PdfTextLayer.h"

#include <QFile>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QHash>
#include <QPen>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace {

// ---------------------------------------------------------------- sfnt data

// Big-endian reads that stop at the end of the data (Ok() turns false).
class Reader {
public:
    explicit Reader(const QByteArray& data) : m_data(data) {}
    quint16 U16(qsizetype at)
    {
        if (at < 0 || at + 2 > m_data.size()) {
            m_ok = false;
            return 0;
        }
        const auto* p = reinterpret_cast<const uchar*>(m_data.constData()) + at;
        return quint16(p[0] << 8 | p[1]);
    }
    quint32 U32(qsizetype at) { return quint32(U16(at)) << 16 | U16(at + 2); }
    bool Ok() const { return m_ok; }

private:
    const QByteArray& m_data;
    bool m_ok = true;
};

void Put16(QByteArray& b, quint32 v)
{
    b.append(char((v >> 8) & 0xFF));
    b.append(char(v & 0xFF));
}

void Put32(QByteArray& b, quint32 v)
{
    Put16(b, v >> 16);
    Put16(b, v & 0xFFFF);
}

quint32 TagOf(const char* s)
{
    return quint32(uchar(s[0])) << 24 | quint32(uchar(s[1])) << 16 | quint32(uchar(s[2])) << 8 |
           quint32(uchar(s[3]));
}

quint32 Checksum(const QByteArray& t)
{
    const auto* p = reinterpret_cast<const uchar*>(t.constData());
    const qsizetype whole = t.size() / 4 * 4;
    quint32 sum = 0;
    for (qsizetype i = 0; i < whole; i += 4)
        sum += quint32(p[i]) << 24 | quint32(p[i + 1]) << 16 | quint32(p[i + 2]) << 8 | p[i + 3];
    quint32 last = 0;
    for (qsizetype i = whole; i < whole + 4; ++i)
        last = last << 8 | (i < t.size() ? p[i] : 0u);
    return whole < t.size() ? sum + last : sum;
}

// Glyphs of an OpenType coverage table, in coverage order.
std::vector<quint16> Coverage(Reader& r, qsizetype at)
{
    std::vector<quint16> out;
    const quint16 format = r.U16(at);
    const int count = r.U16(at + 2);
    if (format == 1) {
        for (int k = 0; k < count && r.Ok(); ++k)
            out.push_back(r.U16(at + 4 + 2 * k));
    } else if (format == 2) {
        std::vector<std::pair<int, quint16>> indexed;
        for (int k = 0; k < count && r.Ok(); ++k) {
            const qsizetype range = at + 4 + 6 * k;
            const int first = r.U16(range), last = r.U16(range + 2), index = r.U16(range + 4);
            for (int g = first; g <= last && indexed.size() < 0x20000; ++g)
                indexed.push_back({index + g - first, quint16(g)});
        }
        std::sort(indexed.begin(), indexed.end());
        for (const auto& entry : indexed)
            out.push_back(entry.second);
    }
    return out;
}

// The one-for-one substitutions (input glyph, output glyph) of the GSUB
// lookups that the shaper applies to horizontal text without being asked,
// under the default language system of any script and under simplified
// Chinese. Those of the Japanese, Korean and traditional Chinese forms are
// left out: the program never shapes them.
std::vector<std::pair<quint16, quint16>> DefaultSingleSubstitutions(const QByteArray& gsub)
{
    static const char* const kDefaultFeatures[] = {"ccmp", "locl", "rlig", "rclt",
                                                   "calt", "clig", "liga", "rvrn"};
    std::vector<std::pair<quint16, quint16>> out;
    if (gsub.size() < 10)
        return out;
    Reader r(gsub);
    const qsizetype scripts = r.U16(4);
    const qsizetype features = r.U16(6);
    const qsizetype lookups = r.U16(8);

    // The features of the language systems shaped.
    std::set<int> shapedFeatures;
    auto addLangSys = [&](qsizetype langSys) {
        const quint16 required = r.U16(langSys + 2);
        if (required != 0xFFFF)
            shapedFeatures.insert(required);
        const int count = r.U16(langSys + 4);
        for (int k = 0; k < count && r.Ok(); ++k)
            shapedFeatures.insert(r.U16(langSys + 6 + 2 * k));
    };
    const int scriptCount = r.U16(scripts);
    for (int i = 0; i < scriptCount && r.Ok(); ++i) {
        const qsizetype script = scripts + r.U16(scripts + 2 + 6 * i + 4);
        if (const quint16 defaultLangSys = r.U16(script))
            addLangSys(script + defaultLangSys);
        const int langCount = r.U16(script + 2);
        for (int k = 0; k < langCount && r.Ok(); ++k) {
            const qsizetype record = script + 4 + 6 * k;
            if (r.U32(record) == TagOf("ZHS "))
                addLangSys(script + r.U16(record + 4));
        }
    }

    std::set<int> wanted;
    const int featureCount = r.U16(features);
    for (const int i : shapedFeatures) {
        if (i >= featureCount || !r.Ok())
            break;
        const qsizetype record = features + 2 + 6 * i;
        const quint32 tag = r.U32(record);
        if (std::none_of(std::begin(kDefaultFeatures), std::end(kDefaultFeatures),
                         [tag](const char* t) { return TagOf(t) == tag; }))
            continue;
        const qsizetype feature = features + r.U16(record + 4);
        const int count = r.U16(feature + 2);
        for (int k = 0; k < count && r.Ok(); ++k)
            wanted.insert(r.U16(feature + 4 + 2 * k));
    }
    const int lookupCount = r.U16(lookups);
    for (const int li : wanted) {
        if (li >= lookupCount || !r.Ok())
            break;
        const qsizetype lookup = lookups + r.U16(lookups + 2 + 2 * li);
        const quint16 type = r.U16(lookup);
        const int subtables = r.U16(lookup + 4);
        for (int s = 0; s < subtables && r.Ok(); ++s) {
            qsizetype sub = lookup + r.U16(lookup + 6 + 2 * s);
            quint16 subType = type;
            if (subType == 7) {   // extension: the real subtable lies further on
                if (r.U16(sub) != 1)
                    continue;
                subType = r.U16(sub + 2);
                sub += r.U32(sub + 4);
            }
            if (subType != 1)
                continue;
            const quint16 format = r.U16(sub);
            const std::vector<quint16> covered = Coverage(r, sub + r.U16(sub + 2));
            if (format == 1) {
                const quint16 delta = r.U16(sub + 4);
                for (const quint16 g : covered)
                    out.push_back({g, quint16(g + delta)});
            } else if (format == 2) {
                const size_t count = r.U16(sub + 4);
                for (size_t k = 0; k < covered.size() && k < count; ++k)
                    out.push_back({covered[k], r.U16(sub + 6 + 2 * qsizetype(k))});
            }
        }
    }
    if (!r.Ok())
        out.clear();
    return out;
}

// A cmap with one Unicode subtable (format 12) holding `map` (character,
// glyph).
QByteArray CmapTable(std::vector<std::pair<char16_t, quint16>> map)
{
    std::sort(map.begin(), map.end());
    map.erase(std::unique(map.begin(), map.end(),
                          [](const auto& a, const auto& b) { return a.first == b.first; }),
              map.end());
    struct Group {
        quint32 first, last, glyph;
    };
    std::vector<Group> groups;
    for (const auto& [u, g] : map) {
        if (!groups.empty() && groups.back().last + 1 == u &&
            groups.back().glyph + (u - groups.back().first) == g)
            groups.back().last = u;
        else
            groups.push_back({u, u, g});
    }
    // The subtable is named under both Windows Unicode encodings: without the
    // BMP one, FreeType adds a Unicode map of its own to a CFF font.
    QByteArray t;
    Put16(t, 0);    // version
    Put16(t, 2);    // two encoding records
    Put16(t, 3);    // Windows
    Put16(t, 1);    // Unicode BMP
    Put32(t, 20);
    Put16(t, 3);
    Put16(t, 10);   // Unicode, full repertoire
    Put32(t, 20);
    Put16(t, 12);   // format 12
    Put16(t, 0);
    Put32(t, quint32(16 + 12 * groups.size()));
    Put32(t, 0);    // language
    Put32(t, quint32(groups.size()));
    for (const Group& g : groups) {
        Put32(t, g.first);
        Put32(t, g.last);
        Put32(t, g.glyph);
    }
    return t;
}

QByteArray NameTable(const QString& family, const QString& style, const QString& psName)
{
    const std::pair<int, QString> names[] = {
        {1, family}, {2, style}, {3, psName}, {4, family + QLatin1Char(' ') + style}, {6, psName}};
    QByteArray records, strings;
    for (const auto& [id, text] : names) {
        QByteArray utf16;
        for (const QChar c : text)
            Put16(utf16, c.unicode());
        Put16(records, 3);        // Windows
        Put16(records, 1);        // Unicode BMP
        Put16(records, 0x409);
        Put16(records, quint32(id));
        Put16(records, quint32(utf16.size()));
        Put16(records, quint32(strings.size()));
        strings += utf16;
    }
    QByteArray t;
    Put16(t, 0);
    Put16(t, quint32(std::size(names)));
    Put16(t, quint32(6 + records.size()));
    return t + records + strings;
}

using Table = std::pair<quint32, QByteArray>;   // tag, data

qsizetype Padded(qsizetype n) { return (n + 3) / 4 * 4; }

// A table's entry in a face's table directory.
struct Record {
    quint32 tag, checksum;
    qsizetype offset, length;
};

// The table directory of one face of a collection.
QByteArray Directory(quint32 sfntVersion, std::vector<Record> records)
{
    std::sort(records.begin(), records.end(),
              [](const Record& a, const Record& b) { return a.tag < b.tag; });
    const int n = int(records.size());
    int power = 1, log2 = 0;
    while (power * 2 <= n) {
        power *= 2;
        ++log2;
    }
    QByteArray dir;
    Put32(dir, sfntVersion);
    Put16(dir, quint32(n));
    Put16(dir, quint32(power * 16));
    Put16(dir, quint32(log2));
    Put16(dir, quint32(n * 16 - power * 16));
    for (const Record& rec : records) {
        Put32(dir, rec.tag);
        Put32(dir, rec.checksum);
        Put32(dir, quint32(rec.offset));
        Put32(dir, quint32(rec.length));
    }
    return dir;
}

// The header of a collection whose faces' directories start at `directories`.
QByteArray CollectionHeader(const std::vector<qsizetype>& directories)
{
    QByteArray out;
    Put32(out, TagOf("ttcf"));
    Put16(out, 1);
    Put16(out, 0);
    Put32(out, quint32(directories.size()));
    for (const qsizetype d : directories)
        Put32(out, quint32(d));
    return out;
}

// A font collection whose faces share `shared` and each add their own tables.
// The shared tables are let go of as they are copied in, so that the large
// ones are held twice only one at a time.
QByteArray Collection(quint32 sfntVersion, std::vector<Table> shared,
                      const std::vector<std::vector<Table>>& own)
{
    const qsizetype faces = qsizetype(own.size());
    qsizetype at = 12 + 4 * faces;
    std::vector<qsizetype> directories;
    for (const auto& tables : own) {
        directories.push_back(at);
        at += 12 + 16 * qsizetype(shared.size() + tables.size());
    }
    qsizetype total = at;
    for (const auto& [tag, t] : shared)
        total += Padded(t.size());
    for (const auto& tables : own)
        for (const auto& [tag, t] : tables)
            total += Padded(t.size());

    QByteArray out;
    out.reserve(total);
    out += CollectionHeader(directories);
    out.resize(at, '\0');   // the directories, filled in below

    auto place = [&](const Table& table) {
        const Record rec{table.first, Checksum(table.second), out.size(), table.second.size()};
        out += table.second;
        out.resize(Padded(out.size()), '\0');
        return rec;
    };
    std::vector<Record> sharedRecords;
    for (Table& table : shared) {
        sharedRecords.push_back(place(table));
        table.second = QByteArray();
    }
    for (size_t f = 0; f < own.size(); ++f) {
        std::vector<Record> records = sharedRecords;
        for (const Table& table : own[f])
            records.push_back(place(table));
        const QByteArray dir = Directory(sfntVersion, std::move(records));
        std::copy(dir.cbegin(), dir.cend(), out.begin() + directories[f]);
    }
    return out;
}

// The tables the derived faces share with the font they are derived from.
constexpr const char* kSharedTables[] = {"BASE", "CFF ", "CFF2", "GDEF", "GPOS", "GSUB", "OS/2", "VORG",
                                         "cvt ", "fpgm", "gasp", "glyf", "hdmx", "head", "hhea", "hmtx",
                                         "kern", "loca", "maxp", "post", "prep", "vhea", "vmtx"};

bool SharedTable(quint32 tag)
{
    return std::any_of(std::begin(kSharedTables), std::end(kSharedTables),
                       [tag](const char* t) { return TagOf(t) == tag; });
}

// The bytes of a font collection of derived faces. When the font's own file
// can be mapped, the collection is that file mapped privately, its first
// bytes overwritten by the collection's header and the derived faces'
// directories and tables placed after it: the large shared tables are read
// from the file as the font itself is, never copied.
struct DerivedData {
    DerivedData() = default;
    DerivedData(const DerivedData&) = delete;
    DerivedData& operator=(const DerivedData&) = delete;
    ~DerivedData()
    {
        if (map)
            munmap(map, mapSize);
    }
    QByteArray bytes;       // over `map` when the file is mapped
    void* map = nullptr;
    size_t mapSize = 0;
};

struct FileTable {
    quint32 tag, checksum, offset, length;
};

// The file of `font` as fontconfig knows it, and the table directory of its
// face there; empty when no face of its family's files holds the same
// tables as `font`.
bool FindFontFile(const QRawFont& font, QByteArray& path, std::vector<FileTable>& tables)
{
    FcPattern* pattern = FcPatternCreate();
    const QByteArray family = font.familyName().toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    if (!set)
        return false;
    const QByteArray name = font.fontTable("name"), head = font.fontTable("head"),
                     os2 = font.fontTable("OS/2"), hhea = font.fontTable("hhea");
    bool found = false;
    for (int i = 0; i < set->nfont && !found; ++i) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch ||
            FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index) != FcResultMatch)
            continue;
        QFile f(QString::fromUtf8(reinterpret_cast<const char*>(file)));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const qsizetype size = f.size();
        const uchar* data = f.map(0, size);
        if (!data)
            continue;
        const QByteArray view = QByteArray::fromRawData(reinterpret_cast<const char*>(data), size);
        Reader r(view);
        qsizetype dir = 0;
        if (r.U32(0) == TagOf("ttcf"))
            dir = index >= 0 && index < int(r.U32(8)) ? r.U32(12 + 4 * (index & 0xFFFF)) : -1;
        else if (index != 0)
            dir = -1;
        const int count = dir >= 0 ? r.U16(dir + 4) : 0;
        std::vector<FileTable> candidate;
        for (int k = 0; k < count && r.Ok(); ++k) {
            const qsizetype rec = dir + 12 + 16 * k;
            candidate.push_back({r.U32(rec), r.U32(rec + 4), r.U32(rec + 8), r.U32(rec + 12)});
        }
        auto same = [&](const char* tag, const QByteArray& want) {
            for (const FileTable& t : candidate)
                if (t.tag == TagOf(tag))
                    return qsizetype(t.offset) + t.length <= size &&
                           view.mid(t.offset, t.length) == want;
            return want.isEmpty();
        };
        if (r.Ok() && count > 0 && same("name", name) && same("head", head) && same("OS/2", os2) &&
            same("hhea", hhea)) {
            path = QByteArray(reinterpret_cast<const char*>(file));
            tables = std::move(candidate);
            found = true;
        }
        f.unmap(const_cast<uchar*>(data));
    }
    FcFontSetDestroy(set);
    return found;
}

// The collection over the font's own file (see DerivedData), or nothing.
std::unique_ptr<DerivedData> MappedCollection(const QByteArray& path, const std::vector<FileTable>& file,
                                              quint32 sfntVersion,
                                              const std::vector<std::vector<Table>>& own)
{
    std::vector<FileTable> shared;
    quint32 lowest = 0xFFFFFFFF;
    for (const FileTable& t : file)
        if (SharedTable(t.tag)) {
            shared.push_back(t);
            lowest = std::min(lowest, t.offset);
        }
    const qsizetype faces = qsizetype(own.size());
    const qsizetype header = 12 + 4 * faces;
    if (shared.empty() || header > qsizetype(lowest))
        return nullptr;

    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    const long page = sysconf(_SC_PAGESIZE);
    if (fstat(fd, &st) != 0 || st.st_size <= 0 || page <= 0) {
        ::close(fd);
        return nullptr;
    }
    const size_t fileSize = size_t(st.st_size);
    const size_t tailStart = (fileSize + size_t(page) - 1) / size_t(page) * size_t(page);
    QByteArray tail;
    std::vector<qsizetype> directories;
    {
        qsizetype at = qsizetype(tailStart);
        for (const auto& tables : own) {
            directories.push_back(at);
            at += 12 + 16 * qsizetype(shared.size() + tables.size());
        }
        tail.resize(at - qsizetype(tailStart), '\0');
    }
    std::vector<std::vector<Record>> ownRecords;
    for (const auto& tables : own) {
        ownRecords.emplace_back();
        for (const auto& [tag, t] : tables) {
            ownRecords.back().push_back(
                {tag, Checksum(t), qsizetype(tailStart) + tail.size(), t.size()});
            tail += t;
            tail.resize(Padded(tail.size()), '\0');
        }
    }
    for (size_t f = 0; f < own.size(); ++f) {
        std::vector<Record> records;
        for (const FileTable& t : shared)
            records.push_back({t.tag, t.checksum, t.offset, t.length});
        records.insert(records.end(), ownRecords[f].begin(), ownRecords[f].end());
        const QByteArray dir = Directory(sfntVersion, std::move(records));
        std::copy(dir.cbegin(), dir.cend(), tail.begin() + (directories[f] - qsizetype(tailStart)));
    }

    auto out = std::make_unique<DerivedData>();
    out->mapSize = tailStart + size_t(tail.size());
    void* base = mmap(nullptr, out->mapSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) {
        ::close(fd);
        return nullptr;
    }
    out->map = base;
    void* mapped = mmap(base, fileSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED, fd, 0);
    ::close(fd);
    if (mapped == MAP_FAILED)
        return nullptr;
    auto* bytes = static_cast<char*>(base);
    const QByteArray head = CollectionHeader(directories);
    std::copy(head.cbegin(), head.cend(), bytes);
    std::copy(tail.cbegin(), tail.cend(), bytes + tailStart);
    out->bytes = QByteArray::fromRawData(bytes, qsizetype(out->mapSize));
    return out;
}

// ---------------------------------------------------------------- faces

// The characters of the Basic Multilingual Plane but the surrogates, in order:
// the PDF engine maps a glyph back to the first of them that reaches it.
const QString& BmpCharacters()
{
    static const QString chars = [] {
        QString s;
        s.reserve(0x10000);
        for (uint u = 1; u < 0x10000; ++u)
            if (!QChar::isSurrogate(u))
                s.append(QChar(char16_t(u)));
        return s;
    }();
    return chars;
}

// The glyph of each of BmpCharacters() in `font`.
std::vector<quint32> BmpGlyphs(const QRawFont& font)
{
    const QString& chars = BmpCharacters();
    std::vector<quint32> glyphs(size_t(chars.size()), 0);
    int n = int(chars.size());
    if (!font.glyphIndexesForChars(chars.constData(), int(chars.size()), glyphs.data(), &n))
        return {};
    glyphs.resize(size_t(std::clamp(n, 0, int(chars.size()))));
    return glyphs;
}

int GlyphCount(const QRawFont& font)
{
    const QByteArray maxp = font.fontTable("maxp");
    Reader r(maxp);
    const int n = r.U16(4);
    return r.Ok() && n > 0 ? n : 0x10000;
}

// The character that the PDF engine writes for each glyph of `font` (0: none).
std::vector<char16_t> ReadBack(const QRawFont& font, int glyphCount)
{
    std::vector<char16_t> back(size_t(glyphCount), 0);
    const QString& chars = BmpCharacters();
    const std::vector<quint32> glyphs = BmpGlyphs(font);
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const quint32 g = glyphs[i];
        if (g > 0 && g < back.size() && !back[g])
            back[g] = chars[i].unicode();
    }
    return back;
}

// A code point that shares its glyph with a preferred one: radicals, and
// characters with a decomposition (compatibility forms, the compatibility
// ideographs).
bool Secondary(char16_t u)
{
    if (u >= 0x2E80 && u <= 0x2FDF)
        return true;
    return QChar::decompositionTag(char32_t(u)) != QChar::NoDecomposition;
}

struct DerivedFace {
    QString family;
    // The character the PDF engine writes for each glyph; empty for the
    // silent face, which gives back no glyph that a text is drawn from.
    std::vector<char16_t> readBack;
    QHash<qreal, QRawFont> sized;
};

// A system font as the PDF engine reads it back: shared by every document
// (it depends on the font alone).
struct SourceFont {
    QString key;
    int glyphCount = 0;
    std::vector<char16_t> readBack;
};

std::map<QString, SourceFont>& Sources()
{
    static std::map<QString, SourceFont> sources;
    return sources;
}

int g_serial = 0;
int g_derivedFaces = 0;

const SourceFont& SourceOf(const QRawFont& font)
{
    const QString key = font.familyName() + QLatin1Char('\n') + font.styleName() +
                        QLatin1Char('\n') + QString::number(font.weight()) + QLatin1Char('\n') +
                        QString::number(int(font.style()));
    auto& sources = Sources();
    auto it = sources.find(key);
    if (it != sources.end())
        return it->second;
    SourceFont& s = sources[key];
    s.key = key;
    s.glyphCount = GlyphCount(font);
    s.readBack = ReadBack(font, s.glyphCount);
    return s;
}

// The faces one document derived from one system font.
struct DerivedFont {
    bool tried = false;
    int appFontId = -1;
    std::vector<DerivedFace> faces;   // the silent face last
    int silent = -1;
    std::unique_ptr<DerivedData> data;   // outlives the registration
};

}  // namespace

struct PdfTextFaces::Impl {
    std::map<QString, DerivedFont> fonts;
    int derived = 0;
};

namespace {

QRawFont DerivedRaw(DerivedFace& face, const QRawFont& like)
{
    const qreal size = like.pixelSize();
    auto it = face.sized.find(size);
    if (it != face.sized.end())
        return *it;
    QFont f;
    f.setFamilies({face.family});
    f.setWeight(QFont::Weight(like.weight()));
    f.setStyle(like.style());
    f.setPixelSize(std::max(1, int(size)));
    f.setStyleStrategy(QFont::NoFontMerging);
    QRawFont raw = QRawFont::fromFont(f);
    if (raw.isValid() && raw.familyName() == face.family && raw.weight() == like.weight())
        raw.setPixelSize(size);
    else
        raw = QRawFont();
    face.sized.insert(size, raw);
    return raw;
}

constexpr int kMaxSubstitutedFaces = 8;

// Registers faces derived from `font`: the first reaches every glyph from its
// preferred character only; each further one reaches glyphs that shaping puts
// in place of others from the character of the glyph replaced.
void Derive(DerivedFont& out, int& derivedCount, const SourceFont& src, const QRawFont& font)
{
    out.tried = true;
    const int glyphCount = src.glyphCount;
    if (glyphCount <= 0 || glyphCount > 0x10000)
        return;

    // The shared tables: read from the font's file where it is found, else
    // copied out of the font.
    QByteArray path;
    std::vector<FileTable> fileTables;
    const bool inFile = FindFontFile(font, path, fileTables);
    std::vector<Table> shared;
    bool outlines = false, cff = false;
    auto note = [&](quint32 id) {
        outlines = outlines || id == TagOf("CFF ") || id == TagOf("CFF2") || id == TagOf("glyf");
        cff = cff || id == TagOf("CFF ") || id == TagOf("CFF2");
    };
    if (inFile) {
        for (const FileTable& t : fileTables)
            if (SharedTable(t.tag))
                note(t.tag);
    } else {
        for (const char* tag : kSharedTables) {
            QByteArray t = font.fontTable(tag);
            if (t.isEmpty())
                continue;
            note(TagOf(tag));
            shared.push_back({TagOf(tag), std::move(t)});
        }
    }
    if (!outlines)
        return;

    // The preferred character of each glyph: the lowest that is not secondary.
    const QString& chars = BmpCharacters();
    const std::vector<quint32> glyphs = BmpGlyphs(font);
    std::vector<char16_t> preferred(size_t(glyphCount), 0);
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const quint32 g = glyphs[i];
        const char16_t u = chars[i].unicode();
        // Qt gives a font without a tab the space glyph for it (below).
        if (g == 0 || g >= preferred.size() || u == u'\t')
            continue;
        char16_t& p = preferred[g];
        if (!p || (Secondary(p) && !Secondary(u)))
            p = u;
    }
    std::vector<std::vector<std::pair<char16_t, quint16>>> maps(1);
    for (size_t g = 1; g < preferred.size(); ++g)
        if (preferred[g])
            maps[0].push_back({preferred[g], quint16(g)});

    // Glyphs that shaping substitutes, followed through chains of
    // substitutions, each with the character of the glyph it replaces.
    std::multimap<quint16, quint16> next;
    for (const auto& [from, to] : DefaultSingleSubstitutions(font.fontTable("GSUB")))
        if (from != to && from < glyphCount && to < glyphCount)
            next.insert({from, to});
    std::set<std::pair<char16_t, quint16>> pairs;
    for (auto it = next.begin(); it != next.end(); it = next.upper_bound(it->first)) {
        const quint16 start = it->first;
        const char16_t u = preferred[start];
        if (!u)
            continue;
        std::set<quint16> seen{start};
        std::vector<quint16> todo{start};
        while (!todo.empty() && seen.size() < 64) {
            const quint16 g = todo.back();
            todo.pop_back();
            for (auto [a, b] = next.equal_range(g); a != b; ++a)
                if (seen.insert(a->second).second) {
                    todo.push_back(a->second);
                    if (preferred[a->second] != u)
                        pairs.insert({u, a->second});
                }
        }
    }
    std::vector<std::vector<bool>> usedChars, usedGlyphs;
    for (const auto& [u, g] : pairs) {
        size_t k = 0;
        while (k < usedChars.size() && (usedChars[k][u] || usedGlyphs[k][g]))
            ++k;
        if (k == usedChars.size()) {
            if (int(k) >= kMaxSubstitutedFaces)
                continue;
            usedChars.emplace_back(0x10000, false);
            usedGlyphs.emplace_back(size_t(glyphCount), false);
            maps.emplace_back();
        }
        usedChars[k][u] = true;
        usedGlyphs[k][g] = true;
        maps[k + 1].push_back({u, g});
    }

    // A font without a tab gets the space glyph for it from Qt, and the PDF
    // engine then gives every space back as a tab: the first face maps the
    // tab to a glyph that no character reaches.
    {
        std::vector<bool> taken(size_t(glyphCount), false);
        for (const auto& [u, g] : pairs)
            taken[g] = true;
        for (int g = glyphCount - 1; g > 0; --g)
            if (!preferred[size_t(g)] && !taken[size_t(g)]) {
                maps[0].push_back({u'\t', quint16(g)});
                break;
            }
    }

    // The silent face reaches no glyph but the space's: a glyph drawn from
    // it gives back nothing.
    {
        const QChar space(u' ');
        quint32 g = 0;
        int n = 1;
        if (font.glyphIndexesForChars(&space, 1, &g, &n) && n == 1 && g > 0 &&
            g < quint32(glyphCount))
            maps.push_back({{u' ', quint16(g)}});
        else
            maps.push_back({});
    }

    const int serial = ++g_serial;
    const bool bold = font.weight() >= QFont::DemiBold;
    const bool italic = font.style() != QFont::StyleNormal;
    const QString style = bold ? (italic ? QStringLiteral("Bold Italic") : QStringLiteral("Bold"))
                               : (italic ? QStringLiteral("Italic") : QStringLiteral("Regular"));
    std::vector<std::vector<Table>> own;
    std::vector<QString> families;
    for (size_t k = 0; k < maps.size(); ++k) {
        const QString family =
            font.familyName() + QStringLiteral(" Text%1-%2").arg(serial).arg(k);
        QString ps = family + QLatin1Char('-') + style;
        ps.remove(QLatin1Char(' '));
        families.push_back(family);
        own.push_back({{TagOf("cmap"), CmapTable(maps[k])},
                       {TagOf("name"), NameTable(family, style, ps)}});
    }
    const quint32 version = cff ? TagOf("OTTO") : 0x00010000u;
    if (inFile)
        out.data = MappedCollection(path, fileTables, version, own);
    if (!out.data) {
        if (shared.empty())
            for (const char* tag : kSharedTables)
                if (QByteArray t = font.fontTable(tag); !t.isEmpty())
                    shared.push_back({TagOf(tag), std::move(t)});
        out.data = std::make_unique<DerivedData>();
        out.data->bytes = Collection(version, std::move(shared), own);
    }
    const int id = QFontDatabase::addApplicationFontFromData(out.data->bytes);

    if (id < 0)
        return;
    out.appFontId = id;
    derivedCount += int(families.size());
    g_derivedFaces += int(families.size());
    for (size_t k = 0; k < families.size(); ++k) {
        DerivedFace face;
        face.family = families[k];
        const QRawFont raw = DerivedRaw(face, font);
        if (!raw.isValid() || GlyphCount(raw) != glyphCount)
            continue;
        const bool silent = k + 1 == families.size();
        if (silent)
            out.silent = int(out.faces.size());
        else
            face.readBack = ReadBack(raw, glyphCount);
        out.faces.push_back(std::move(face));
    }
}

}  // namespace

PdfTextFaces::PdfTextFaces() : d(std::make_unique<Impl>()) {}

PdfTextFaces::~PdfTextFaces()
{
    for (auto& [key, font] : d->fonts) {
        font.faces.clear();   // the raw fonts go before their faces
        if (font.appFontId >= 0)
            QFontDatabase::removeApplicationFont(font.appFontId);
        font.data.reset();
    }
}

int PdfTextFaces::DerivedFaces() const { return d->derived; }

int PdfTextFacesDerived() { return g_derivedFaces; }

void DrawPdfText(QPainter& p, PdfTextFaces& faces, const QPointF& baseline, const QString& text)
{
    const QFont font = p.font();
    if (text.isEmpty() || font.underline() || font.overline() || font.strikeOut()) {
        p.drawText(baseline, text);
        return;
    }
    QTextLayout layout(text, font, p.device());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid() || layout.lineCount() != 1 || line.textLength() != text.size()) {
        p.drawText(baseline, text);
        return;
    }

    // Most texts read back whole from the faces they are shaped in: their
    // glyph runs are drawn as shaped.
    const QPointF origin = baseline - QPointF(line.x(), line.y() + line.ascent());
    const QList<QGlyphRun> runs = line.glyphRuns();
    qsizetype glyphTotal = 0;
    bool whole = true;
    QString back;
    for (const QGlyphRun& run : runs) {
        const SourceFont& src = SourceOf(run.rawFont());
        for (const quint32 g : run.glyphIndexes()) {
            ++glyphTotal;
            const char16_t u = g < src.readBack.size() ? src.readBack[g] : 0;
            whole = whole && u;
            back += QChar(u);
        }
    }
    if (whole && back == text) {
        for (const QGlyphRun& run : runs)
            p.drawGlyphRun(origin, run);
        return;
    }

    // Which characters each glyph stands for, in the order of the text.
    struct Placed {
        QRawFont font;
        const SourceFont* src;
        quint32 glyph;
        QPointF position;
        std::vector<int> chars;
        int face = -1;   // -1: the face it was shaped in; else a derived one
        DerivedFont* derived = nullptr;
    };
    std::vector<Placed> placed;
    std::map<std::tuple<const SourceFont*, quint32, qreal, qreal>, size_t> seen;
    for (int i = 0; i < text.size(); ++i) {
        for (const QGlyphRun& run : line.glyphRuns(i, 1)) {
            const SourceFont* src = &SourceOf(run.rawFont());
            const QList<quint32> ids = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype k = 0; k < ids.size() && k < positions.size(); ++k) {
                const auto key = std::make_tuple(src, ids[k], positions[k].x(), positions[k].y());
                const auto it = seen.find(key);
                if (it != seen.end()) {
                    placed[it->second].chars.push_back(i);
                } else {
                    seen.emplace(key, placed.size());
                    placed.push_back({run.rawFont(), src, ids[k], positions[k], {i}});
                }
            }
        }
    }
    if (qsizetype(placed.size()) != glyphTotal) {
        p.drawText(baseline, text);
        return;
    }

    // A glyph that stands for one character alone and reads back as another
    // (or as nothing) is drawn from the derived face that gives it back. A
    // glyph that stands for several characters is drawn from the silent face,
    // and those characters' own glyphs are laid over it invisibly, sharing
    // its advance.
    struct Overlay {
        QRawFont font;
        DerivedFont* derived;
        int face;
        quint32 glyph;
        QPointF position;
    };
    std::vector<Overlay> overlays;
    std::vector<int> uses(size_t(text.size()), 0);
    for (const Placed& pl : placed)
        for (const int i : pl.chars)
            ++uses[size_t(i)];
    auto derivedOf = [&](Placed& pl) -> DerivedFont& {
        DerivedFont& df = faces.d->fonts[pl.src->key];
        if (!df.tried)
            Derive(df, faces.d->derived, *pl.src, pl.font);
        pl.derived = &df;
        return df;
    };
    // The face (-1: the font's own) in which `glyph` gives back `c`; -2: none.
    auto faceGiving = [](const SourceFont& src, const DerivedFont* df, quint32 glyph, QChar c) {
        if (glyph < src.readBack.size() && src.readBack[glyph] == c.unicode())
            return -1;
        for (size_t k = 0; df && k < df->faces.size(); ++k) {
            const std::vector<char16_t>& back = df->faces[k].readBack;
            if (glyph < back.size() && back[glyph] == c.unicode())
                return int(k);
        }
        return -2;
    };
    bool moved = false;
    for (Placed& pl : placed) {
        if (std::any_of(pl.chars.begin(), pl.chars.end(), [&](int i) {
                return uses[size_t(i)] != 1 || text[i].isSurrogate();
            }))
            continue;
        const SourceFont& src = *pl.src;
        if (pl.chars.size() == 1) {
            const QChar c = text[pl.chars[0]];
            if (faceGiving(src, nullptr, pl.glyph, c) == -1)
                continue;
            const int k = faceGiving(src, &derivedOf(pl), pl.glyph, c);
            if (k >= 0) {
                pl.face = k;
                moved = true;
            }
            continue;
        }
        DerivedFont& df = derivedOf(pl);
        if (df.silent < 0)
            continue;
        std::vector<Overlay> own;
        const qreal share =
            pl.font.advancesForGlyphIndexes(QList<quint32>{pl.glyph}).value(0).x() /
            qreal(pl.chars.size());
        for (size_t n = 0; n < pl.chars.size(); ++n) {
            const QChar c = text[pl.chars[n]];
            quint32 g = 0;
            int count = 1;
            if (!pl.font.glyphIndexesForChars(&c, 1, &g, &count) || count != 1 || g == 0)
                break;
            const int k = faceGiving(src, &df, g, c);
            if (k < -1)
                break;
            own.push_back({pl.font, &df, k, g, pl.position + QPointF(share * qreal(n), 0)});
        }
        if (own.size() != pl.chars.size())
            continue;
        pl.face = df.silent;
        overlays.insert(overlays.end(), own.begin(), own.end());
        moved = true;
    }
    if (!moved) {
        p.drawText(baseline, text);
        return;
    }

    // The same glyphs at the same places, in runs of one face each; then the
    // overlays, with a pen that leaves no mark.
    auto draw = [&](const QRawFont& font, DerivedFont* derived, int face,
                    const QList<quint32>& ids, const QList<QPointF>& positions) {
        QRawFont raw = font;
        if (face >= 0) {
            const QRawFont d = DerivedRaw(derived->faces[size_t(face)], font);
            if (d.isValid())
                raw = d;
        }
        QGlyphRun run;
        run.setRawFont(raw);
        run.setGlyphIndexes(ids);
        run.setPositions(positions);
        p.drawGlyphRun(origin, run);
    };
    size_t a = 0;
    while (a < placed.size()) {
        size_t b = a + 1;
        while (b < placed.size() && placed[b].src == placed[a].src &&
               placed[b].face == placed[a].face && placed[b].font == placed[a].font)
            ++b;
        QList<quint32> ids;
        QList<QPointF> positions;
        for (size_t k = a; k < b; ++k) {
            ids.push_back(placed[k].glyph);
            positions.push_back(placed[k].position);
        }
        draw(placed[a].font, placed[a].derived, placed[a].face, ids, positions);
        a = b;
    }
    if (!overlays.empty()) {
        const QPen pen = p.pen();
        p.setPen(QPen(QColor(0, 0, 0, 0)));
        for (const Overlay& o : overlays)
            draw(o.font, o.derived, o.face, {o.glyph}, {o.position});
        p.setPen(pen);
    }
}
