#include "skin/skin_archive.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "doubles/memory_folders.h"
#include "doubles/memory_platform.h"
#include "skin/container_walk.h"
#include "skin/report_budget.h"
#include "support/sample_data.h"

namespace selk {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const fs::path& path, std::string_view content) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(content.data(), static_cast<std::streamsize>(content.size()));
}

std::string asText(const Bytes& b) { return {b.begin(), b.end()}; }

// Archives are written by real ZIP writers into a private folder: Python's zipfile
// (driven by a script the test writes) and Info-ZIP's zip.
class SkinArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/selk-archive-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        // The files the archives are made of.
        files = {
            {"Arbor/layout.cfg", "info.format = '2';\ninfo.en.desc = 'Arbor';\n"},
            {"Arbor/main.bmp", asText(testing::bitmapPixels(120, 80, 1))},
            {"Arbor/noise.bin", asText(testing::randomBytes(3000, 2))},
            {"Arbor/readme.txt", asText(testing::sampleText(20000, 3))},
            {"Arbor/empty.txt", ""},
            {"Arbor/one.txt", "1"},
        };
        for (const auto& [name, content] : files) writeFile(dir / "src" / name, content);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs a Python program with zipfile imported, `src` and `out` as paths.
    void python(const std::string& body) {
        std::string script = "import zipfile, os, sys\nsrc = sys.argv[1]\nout = sys.argv[2]\n" + body;
        writeFile(dir / "make.py", script);
        std::string command = "python3 '" + (dir / "make.py").string() + "' '" + (dir / "src").string() + "' '" +
                              (dir / "out.zip").string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << body;
    }
    void shell(const std::string& command) {
        std::string full = "cd '" + (dir / "src").string() + "' && " + command;
        ASSERT_EQ(std::system(full.c_str()), 0) << command;
    }
    std::unique_ptr<SkinArchive> openOut(std::string_view prefix = "") {
        std::string zip = std::string(prefix) + readFile(dir / "out.zip");
        writeFile(dir / "out.osk", zip);
        return SkinArchive::openPath((dir / "out.osk").string());
    }
    // Every source file is found by its base name with its exact bytes.
    void expectAllFiles(const SkinArchive& archive) {
        for (const auto& [name, content] : files) {
            const ArchiveEntry* e = archive.find(fs::path(name).filename().string());
            ASSERT_NE(e, nullptr) << name;
            EXPECT_EQ(e->path, name);
            EXPECT_EQ(e->length(), content.size()) << name;
            EXPECT_TRUE(e->text() == content) << name;
        }
    }

    fs::path dir;
    std::vector<std::pair<std::string, std::string>> files;
    MemoryMessageBoxes boxes;
    ScopedPlatform scoped{Platform{.messageBoxes = &boxes}};
};

const char* kWriteAll = R"(
def write(z, compression, level=None):
    for root, dirs, names in sorted(os.walk(src)):
        for n in sorted(names):
            p = os.path.join(root, n)
            z.write(p, os.path.relpath(p, src), compress_type=compression, compresslevel=level)
)";

TEST_F(SkinArchiveTest, ReadsZipfileArchivesStoredAndDeflatedWithAndWithoutPrefix) {
    struct Case { const char* what; const char* make; const char* prefix; };
    const Case cases[] = {
        {"stored", "with zipfile.ZipFile(out, 'w') as z: write(z, zipfile.ZIP_STORED)\n", "osk\n"},
        {"deflated level 9", "with zipfile.ZipFile(out, 'w') as z: write(z, zipfile.ZIP_DEFLATED, 9)\n", "osk\n"},
        {"deflated level 1, no prefix", "with zipfile.ZipFile(out, 'w') as z: write(z, zipfile.ZIP_DEFLATED, 1)\n", ""},
        {"archive comment and folder entries",
         "with zipfile.ZipFile(out, 'w') as z:\n"
         "    z.writestr(zipfile.ZipInfo('Arbor/'), b'')\n"
         "    write(z, zipfile.ZIP_DEFLATED)\n"
         "    z.comment = b'a skin for the tests'\n",
         "osk\n"},
    };
    for (const Case& c : cases) {
        python(std::string(kWriteAll) + c.make);
        auto archive = openOut(c.prefix);
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(archive->ok());
        EXPECT_EQ(archive->name(), (dir / "out.osk").string());
        expectAllFiles(*archive);
        EXPECT_TRUE(boxes.shown.empty());
    }
}

TEST_F(SkinArchiveTest, ReadsInfoZipArchivesWithFoldersAndComment) {
    for (const char* options : {"-0", "-9", "-1"}) {
        fs::remove(dir / "out.zip");
        shell(std::string("zip -q -r ") + options + " '" + (dir / "out.zip").string() + "' Arbor");
        shell("echo 'archive comment' | zip -q -z '" + (dir / "out.zip").string() + "'");
        auto archive = openOut("osk\n");
        SCOPED_TRACE(options);
        EXPECT_TRUE(archive->ok());
        expectAllFiles(*archive);
        ASSERT_NE(archive->entries(), nullptr);
        EXPECT_TRUE(boxes.shown.empty());
    }
}

TEST_F(SkinArchiveTest, DataDescriptorEndsTheWalkAfterTheEntriesReadSoFar) {
    // Streamed to a pipe, zip cannot go back to fill in the sizes: the local header
    // says 0 compressed bytes and the data follow it as if they were the next record.
    shell("zip -q - Arbor/layout.cfg Arbor/main.bmp | cat > '" + (dir / "out.zip").string() + "'");
    auto archive = openOut("osk\n");
    EXPECT_FALSE(archive->ok());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Wrong File Format");
    EXPECT_EQ(boxes.shown[0].caption, "Error");
    EXPECT_EQ(boxes.shown[0].style, 0u);
    const ArchiveEntry* layout = archive->find("layout.cfg");
    ASSERT_NE(layout, nullptr);
    EXPECT_TRUE(std::all_of(layout->data.begin(), layout->data.end(), [](auto b) { return b == 0; }));
    EXPECT_EQ(archive->find("main.bmp"), nullptr);
}

TEST_F(SkinArchiveTest, LaterDuplicateIsFoundAndOnlyBaseNamesMatch) {
    python("import warnings\nwarnings.simplefilter('ignore')\n"
           "with zipfile.ZipFile(out, 'w') as z:\n"
           "    z.writestr('a/x.bmp', b'first')\n"
           "    z.writestr('b/X.BMP', b'second', zipfile.ZIP_DEFLATED)\n");
    auto archive = openOut("osk\n");
    const ArchiveEntry* e = archive->find("x.bmp");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->text(), "second");
    EXPECT_EQ(e->path, "b/X.BMP");
    EXPECT_EQ(archive->find("X.Bmp"), e);
    EXPECT_EQ(archive->find("a/x.bmp"), nullptr);
    EXPECT_EQ(archive->find("x.bm"), nullptr);
    ASSERT_NE(e->next, nullptr);
    EXPECT_EQ(e->next->text(), "first");
}

TEST_F(SkinArchiveTest, MethodsWithoutDecoderKeepZeroBytesAndTheWalkGoesOn) {
    // Entry 1 stored then marked imploded (6); entry 2 a real bzip2 entry (12);
    // entry 3 stored.
    python("with zipfile.ZipFile(out, 'w') as z:\n"
           "    z.writestr('imploded.bin', b'abcdef')\n"
           "    z.writestr('bzip2.bin', b'hello' * 100, zipfile.ZIP_BZIP2)\n"
           "    z.writestr('last.txt', b'ok')\n"
           "data = bytearray(open(out, 'rb').read())\n"
           "data[8] = 6\n"
           "open(out, 'wb').write(data)\n");
    auto archive = openOut();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "unsupported method");
    EXPECT_EQ(boxes.shown[0].caption, "error reading archive");
    const ArchiveEntry* imploded = archive->find("imploded.bin");
    ASSERT_NE(imploded, nullptr);
    EXPECT_EQ(imploded->text(), std::string(6, '\0'));
    const ArchiveEntry* bzip2 = archive->find("bzip2.bin");
    ASSERT_NE(bzip2, nullptr);
    EXPECT_EQ(bzip2->text(), std::string(500, '\0'));
    ASSERT_NE(archive->find("last.txt"), nullptr);
    EXPECT_EQ(archive->find("last.txt")->text(), "ok");
    EXPECT_TRUE(archive->ok());
}

TEST_F(SkinArchiveTest, TrailingBytesReportAfterEveryEntryWasRead) {
    python(std::string(kWriteAll) + "with zipfile.ZipFile(out, 'w') as z: write(z, zipfile.ZIP_DEFLATED)\n");
    std::string zip = "osk\n" + readFile(dir / "out.zip") + "trailing";
    auto archive = SkinArchive::openContainer(testing::asBytes(zip));
    EXPECT_FALSE(archive->ok());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Wrong File Format");
    expectAllFiles(*archive);
    EXPECT_EQ(archive->name(), "");
}

TEST_F(SkinArchiveTest, CutContainerNeverReadsPastItsEnd) {
    python(std::string(kWriteAll) + "with zipfile.ZipFile(out, 'w') as z: write(z, zipfile.ZIP_DEFLATED)\n");
    const std::string zip = "osk\n" + readFile(dir / "out.zip");
    for (size_t cut = 0; cut < zip.size(); cut += 7) {
        boxes.shown.clear();
        // A copy of exactly cut bytes, so that reading past it is caught by the sanitizers.
        Bytes part(zip.begin(), zip.begin() + static_cast<long>(cut));
        auto archive = SkinArchive::openContainer(part);
        // Whatever was read is usable; a cut inside a record ends the walk with the
        // message, one on a record boundary leaves a shorter valid container.
        EXPECT_EQ(boxes.shown.empty(), archive->ok()) << cut;
        for (const auto& shown : boxes.shown) EXPECT_EQ(shown.text, "Wrong File Format") << cut;
        for (const ArchiveEntry* e = archive->entries(); e; e = e->next) {
            auto source = std::find_if(files.begin(), files.end(), [&](auto& f) { return f.first == e->path; });
            ASSERT_NE(source, files.end()) << e->path;
            EXPECT_EQ(e->length(), source->second.size()) << e->path;
        }
    }
}

// A single local header with chosen method and sizes over the given data.
std::string localHeader(unsigned method, uint32_t compressed, uint32_t uncompressed, std::string_view name,
                        std::string_view data) {
    std::string h = "PK\3\4";
    auto u16 = [&](unsigned v) { h += char(v & 0xFF); h += char(v >> 8 & 0xFF); };
    auto u32 = [&](uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
    u16(20); u16(0); u16(method); u32(0); u32(0);
    u32(compressed); u32(uncompressed);
    u16(static_cast<unsigned>(name.size())); u16(0);
    return h + std::string(name) + std::string(data);
}

TEST_F(SkinArchiveTest, ForgedSizesAreBelievedOnlyAsFarAsTheDataGo) {
    Bytes text = testing::sampleText(5000, 4);
    Bytes deflated = testing::zlibDeflateRaw(text, 9);
    std::string deflatedText(deflated.begin(), deflated.end());
    const uint32_t huge = 0xFFFFFFFFu;
    std::string zip = "osk\n" + localHeader(0, 4, huge, "stored.txt", "abcd") +
                      localHeader(8, static_cast<uint32_t>(deflated.size()), huge, "deflated.txt", deflatedText) +
                      localHeader(0, 4, 2, "short.txt", "wxyz") +
                      localHeader(0, 100, 100, "past-the-end.txt", "only a few bytes");
    auto archive = SkinArchive::openContainer(testing::asBytes(zip));
    EXPECT_EQ(archive->find("stored.txt")->text(), "abcd");
    const ArchiveEntry* d = archive->find("deflated.txt");
    ASSERT_NE(d, nullptr);
    // What the stream really produces, not what its header claims.
    EXPECT_EQ(d->length(), text.size());
    EXPECT_TRUE(std::equal(text.begin(), text.end(), d->data.begin()));
    EXPECT_EQ(archive->find("short.txt")->text(), "wx");
    // Data that run past the end of the container end the walk as an unknown record.
    EXPECT_EQ(archive->find("past-the-end.txt"), nullptr);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Wrong File Format");
}

TEST_F(SkinArchiveTest, ABombOfEntriesThatInflateHugelyCostsOnlyWhatIsRead) {
    // 40 entries, each 64 MB of zeros deflated to about 64 KB, beside a real layout.cfg.
    python("big = bytes(64 << 20)\n"
           "with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:\n"
           "    for i in range(40):\n"
           "        z.writestr('Bomb/b%02d.bmp' % i, big)\n"
           "    z.writestr('Bomb/layout.cfg', b\"info.format = '2';\\n\")\n");
    auto archive = openOut("osk\n");
    ASSERT_NE(archive->find("layout.cfg"), nullptr);
    EXPECT_EQ(archive->find("layout.cfg")->text(), "info.format = '2';\n");
    // What the skin never asks for is not decoded (the list runs newest first).
    int packed = 0;
    for (const ArchiveEntry* e = archive->find("layout.cfg")->next; e; e = e->next) packed += e->packed ? 1 : 0;
    EXPECT_EQ(packed, 40);
    // One that is asked for holds at most an entry's limit, and all of them together
    // at most the archive's.
    const ArchiveEntry* bomb = archive->find("b00.bmp");
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->length(), kMaxEntryLength);
    EXPECT_EQ(bomb->data.capacity(), kMaxEntryLength);
    size_t total = 0;
    for (const ArchiveEntry* e = archive->entries(); e; e = e->next) {
        EXPECT_LE(e->length(), kMaxEntryLength) << e->path;
        total += e->length();
    }
    EXPECT_LE(total, kMaxArchiveLength);
    EXPECT_GE(total, kMaxArchiveLength - 64);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(SkinArchiveTest, AForgedFileShowsAFewBoxesNotOnePerProblem) {
    // Entries of an unknown method, then deflated entries of reserved blocks only.
    std::string zip = "osk\n";
    for (int i = 0; i < 20; ++i) zip += localHeader(99, 1, 1, "m" + std::to_string(i), "x");
    for (int i = 0; i < 20; ++i) zip += localHeader(8, 4, 10, "d" + std::to_string(i), "\x06\x06\x06\x07");
    auto archive = SkinArchive::openContainer(testing::asBytes(zip));
    EXPECT_EQ(boxes.shown.size(), kMaxReports);
    EXPECT_NE(archive->find("m19"), nullptr);
    EXPECT_NE(archive->find("d19"), nullptr);
    EXPECT_TRUE(archive->ok());
}

TEST_F(SkinArchiveTest, SmallDeflatedFilesInFixedCodeBlocksLoad) {
    // zlib writes tiny inputs as one fixed-code block.
    python("with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:\n"
           "    z.writestr('Arbor/layout.cfg', b\"info.format = '2';\\n\")\n");
    auto archive = openOut("osk\n");
    ASSERT_NE(archive->find("layout.cfg"), nullptr);
    EXPECT_EQ(archive->find("layout.cfg")->text(), "info.format = '2';\n");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(SkinArchiveTest, MissingPathGivesAnEmptyNamelessArchiveSilently) {
    auto archive = SkinArchive::openPath((dir / "no such skin.osk").string());
    EXPECT_EQ(archive->entries(), nullptr);
    EXPECT_FALSE(archive->hasName());
    EXPECT_FALSE(archive->ok());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST(SkinArchiveFolder, TakesTheFolderFilesWithoutRecursion) {
    MemoryFiles files;
    MemoryFolders folders(files);
    MemoryMessageBoxes boxes;
    ScopedPlatform scoped{Platform{.files = &files, .messageBoxes = &boxes, .folders = &folders}};
    files.directories = {"Skins\\Mine", "Skins\\Mine\\old"};
    files.content["Skins\\Mine\\layout.cfg"] = "info.format = '2';";
    files.content["Skins\\Mine\\Main.bmp"] = "BM";
    files.content["Skins\\Mine\\old\\main.bmp"] = "old";
    files.content["Skins\\Other.bmp"] = "x";
    auto archive = SkinArchive::openPath("Skins\\Mine");
    EXPECT_TRUE(archive->ok());
    EXPECT_EQ(archive->name(), "Skins\\Mine");
    EXPECT_TRUE(archive->raw().empty());
    const ArchiveEntry* main = archive->find("main.bmp");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->path, "Skins\\Mine\\Main.bmp");
    EXPECT_EQ(main->name, "Main.bmp");
    EXPECT_EQ(main->text(), "BM");
    EXPECT_EQ(archive->find("layout.cfg")->text(), "info.format = '2';");
    int count = 0;
    for (const ArchiveEntry* e = archive->entries(); e; e = e->next) ++count;
    EXPECT_EQ(count, 2);
    EXPECT_EQ(archive->find("old"), nullptr);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST(SkinArchiveFolder, SkipsFilesThatCannotBeOpened) {
    struct Listing final : Folders {
        PathKind kind(std::string_view) override { return PathKind::folder; }
        std::vector<FolderEntry> list(std::string_view) override { return {{"gone.bmp"}, {"here.bmp"}}; }
    } listing;
    MemoryFiles files;
    files.content["d\\here.bmp"] = "ok";
    ScopedPlatform scoped{Platform{.files = &files, .folders = &listing}};
    auto archive = SkinArchive::openPath("d");
    EXPECT_EQ(archive->find("gone.bmp"), nullptr);
    EXPECT_EQ(archive->find("here.bmp")->text(), "ok");
}

TEST(SkinArchiveResource, CopiesTheProgramsResourceAndNamesIt) {
    struct OneResource final : Resources {
        std::string bytes;
        std::span<const unsigned char> rcdata(int id) override {
            if (id != 4610) return {};
            return testing::asBytes(bytes);
        }
        std::span<const char16_t> stringBlock(int) override { return {}; }
    } resources;
    resources.bytes = "osk\n" + localHeader(0, 2, 2, "Arbor/layout.cfg", "ok");
    MemoryMessageBoxes boxes;
    ScopedPlatform scoped{Platform{.resources = &resources, .messageBoxes = &boxes}};
    auto builtin = SkinArchive::openResource(kBuiltinSkinResource);
    EXPECT_TRUE(builtin->ok());
    EXPECT_TRUE(builtin->hasName());
    EXPECT_EQ(builtin->name(), "");
    EXPECT_EQ(builtin->find("layout.cfg")->text(), "ok");
    resources.bytes.clear();  // the archive holds its own copy
    EXPECT_EQ(builtin->find("layout.cfg")->text(), "ok");
    builtin->setName("builtin");
    EXPECT_EQ(builtin->name(), "builtin");

    auto missing = SkinArchive::openResource(4611);
    EXPECT_EQ(missing->entries(), nullptr);
    EXPECT_FALSE(missing->ok());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST(SkinArchiveUnknown, AnswersOnlyIUnknownAndReleaseDestroysAtZero) {
    SkinArchive* archive = SkinArchive::openContainer({}).release();
    void* object = nullptr;
    EXPECT_EQ(archive->QueryInterface(kIidUnknown, &object), kSOk);
    EXPECT_EQ(object, archive);
    InterfaceId other = kIidUnknown;
    other.data1 = 1;
    EXPECT_EQ(archive->QueryInterface(other, &object), kENoInterface);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(archive->AddRef(), 3);
    EXPECT_EQ(archive->Release(), 2);
    EXPECT_EQ(archive->Release(), 1);
    EXPECT_EQ(archive->Release(), 0);  // destroyed; the sanitizers would see a leak otherwise
}

}  // namespace
}  // namespace selk
