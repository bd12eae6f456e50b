// Import through Assimp's Linux program: every packaged sample in the formats people bring,
// files broken on purpose, the importer's answer checked piece by piece, importers that
// misbehave, names that must survive the trip through Wine, and a 100,000-level file.
#include "AssimpImport.h"
#include "FileFault.h"
#include "LinuxProgram.h"
#include "SceneFiles.h"
#include "SceneTransfer.h"
#include "TestSupport.h"

#include "hostcore/Scene.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <sstream>
#include <vector>

namespace {

using namespace scenefiles_test;
using hostcore::Scene;

// Loads sample, damaged and generated files through the external importer and compares the
// resulting scene, or the exact error text, with what is expected. The end-to-end tests go through
// LoadOverDemo or LoadSceneFile, while others hand JSON straight to ReadImporterAnswer or call
// RunLinuxProgram, so a failure can be placed at one stage. A load error has the form of the host
// path, a colon and the detail. Scene::Get() and the importer program setting are shared by the
// whole process, so a scene must be inspected before the next load replaces it.
const char* const kSampleFolders[] = {"FBX", "Collada", "OBJ", "3DS", "BLEND",   "LWO", "LWS",
                                      "X",   "ASE",     "AC",  "IRR", "IRRMesh", "MS3D"};

// A line of fixtures/assimp-samples.tsv, which tests/scenefiles/tools/assimp_samples.py
// makes from `assimp info` (and checks against it in its own CTest test).
struct SampleOutcome {
    int nodes = -1, depth = -1;  // -1 when an error is expected
    std::string error;           // "{path}" stands for the file's Linux path
};

// Reads tab-separated rows of three fields, either sample, node count, depth or sample, the word
// error, message. Empty lines and lines starting with # are skipped. A sample listed twice keeps
// its last row.
std::map<std::string, SampleOutcome> ReadSampleOutcomes() {
    std::map<std::string, SampleOutcome> table;
    std::istringstream in(ReadTextFile(FixturePath("assimp-samples.tsv")));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::istringstream row(line);
        for (std::string f; std::getline(row, f, '\t');) fields.push_back(f);
        // A malformed row stops the test instead of quietly turning a known sample into an unknown
        // one. An empty last field also ends here, because getline yields no field after a final
        // tab.
        if (fields.size() != 3) throw std::runtime_error("bad line in assimp-samples.tsv: " + line);
        SampleOutcome o;
        if (fields[1] == "error") {
            o.error = fields[2];
        } else {
            o.nodes = std::stoi(fields[1]);
            o.depth = std::stoi(fields[2]);
        }
        table[fields[0]] = o;
    }
    return table;
}

// Replaces each "{path}", six characters long, and searches again from the start after every
// replacement. The path put in must therefore not contain that marker itself.
std::string WithPath(std::string message, const std::string& linuxPath) {
    for (size_t at; (at = message.find("{path}")) != std::string::npos;) message.replace(at, 6, linuxPath);
    return message;
}

// Returns names such as "OBJ/box.obj", with a forward slash, because they serve both as keys into
// the outcome table and as arguments to SamplePath. Files whose names are not of the Assimp kind
// are passed over.
std::vector<std::string> AssimpSamples() {
    std::vector<std::string> found;
    for (const char* folder : kSampleFolders) {
        for (const std::string& file : FindFiles(SamplePath(folder), [](const std::string& name) {
                 return scenefiles::DocumentKindOf(name) == scenefiles::DocumentKind::Assimp;
             }))
            found.push_back(std::string(folder) + "/" + file);
    }
    return found;
}

// Known samples must give what the tool gave; a file the package adds later must load or
// fail naming itself. Either way a failure leaves the scene as it was.
TEST(AssimpImport, EveryPackagedSampleGivesWhatAssimpInfoReports) {
    const std::map<std::string, SampleOutcome> table = ReadSampleOutcomes();
    const std::vector<std::string> samples = AssimpSamples();
    // Without this, a missing sample package would let the loop below pass without checking
    // anything.
    ASSERT_FALSE(samples.empty()) << "no samples under " << SamplePath("");
    int known = 0, loaded = 0;
    for (const std::string& sample : samples) {
        const std::string path = SamplePath(sample);
        const LoadOutcome outcome = LoadOverDemo(path);
        // Checked before it is known whether the load succeeded, so LoadOutcome has to report true
        // here for a loaded file as well.
        EXPECT_TRUE(outcome.untouched) << sample;
        // Adds 0 or 1, and counts samples the table does not know too.
        loaded += outcome.loaded;
        const auto entry = table.find(sample);
        if (entry == table.end()) {
            EXPECT_TRUE(outcome.loaded || outcome.NamesFile(path)) << outcome.error;
            continue;
        }
        ++known;
        const SampleOutcome& expected = entry->second;
        // The default of -1 survives only in rows that carry an error, so the sign tells the two
        // kinds of row apart.
        if (expected.nodes < 0) {
            EXPECT_FALSE(outcome.loaded) << sample;
            // Two spellings of one file meet here: the prefix is the path as the host was given
            // it, while the marker inside the message becomes the Linux path the importer saw.
            EXPECT_EQ(outcome.error, path + ": " + WithPath(expected.error, SampleLinuxPath(sample)));
        } else {
            // An assertion and not an expectation, because the counts below would otherwise be
            // read from a scene that is not this sample's.
            ASSERT_TRUE(outcome.loaded) << outcome.error;
            // The scene's own root is included in NodeCount but not in the table, hence the
            // subtraction.
            EXPECT_EQ(int(Scene::Get().NodeCount()) - 1, expected.nodes) << sample;
            EXPECT_EQ(SceneDepth(), expected.depth) << sample;
        }
    }
    EXPECT_GT(known, 0) << "none of the known samples is installed";
    EXPECT_GT(loaded, known / 2) << "most samples should load";
}

TEST(AssimpImport, SamplesGiveTheirHierarchyKindsAndMaterials) {
    ExpectOutlinesStartWith({
        // FBX pivot chains folded: each cube is one node, as in the file.
        {"FBX/cubes_with_mirroring_and_pivot.fbx",
         "Cube2 geometry - [Mat_Green (2,0) 0 0.8 0]\nCube1 geometry Cube2 [Mat_Green (2,0) 0 0.8 0]\n"
         "Cube3 geometry - [Mat_Red (2,0) 0.8 0 0]\nCube1_2 geometry Cube3 [Mat_Red (2,0) 0.8 0 0]\n"},
        // Unnamed nodes named by their place in the file.
        {"FBX/cubes_nonames.fbx",
         "node_0 geometry - [Mat_Green (2,0) 0 0.8 0]\n"
         "node_1 geometry node_0 [Mat_Green (2,0) 0 0.8 0]\n"},
        {"3DS/CameraRollAnim.3ds", "Box01 geometry - [%%%DEFAULT (2,0) 0.3 0.3 0.3]\nCamera01 camera -\n"},
        {"AC/SphereWithLight.ac", "light light -\nsphere geometry - [ac3dmat1 (2,0) 1 1 1]\n"},
        {"Collada/duck.dae", "LOD3sp geometry - [blinn3 (2,0) 1 1 1]\ncamera1 camera -\ndirectionalLight1 light -\n"},
        // A skeleton keeps its chain; an unnamed material is named by its index.
        {"X/Testwuson.X",
         "Wuson geometry - [material_0 (2,0) 0.5 0.5 0.5]\nRoot helper -\n"
         "Spine_Back01 helper Root\nSpine_Back02 helper Spine_Back01\n"},
        // LightWave's pivot wrappers folded away.
        {"LWS/move_x.lws",
         "simple_cube_(10000000) helper -\nLayer_0 geometry simple_cube_(10000000) "
         "[Default (2,0) 0.784314 0.784314 0.784314]\nLight_(20000000) light -\n"
         "Camera_(30000000) camera -\n"},
        // A root node that holds meshes is the file's object, not a container.
        {"MS3D/twospheres_withmats.ms3d", "<MS3DRoot> geometry - [Material02 (2,0) 0.992157 0.607843 0.666667]\n"},
        // Names in any script, as the files have them (a byte-order mark first), and a
        // name given twice made unique from the real names.
        {"Collada/cube_UTF8BOM.dae", "Camera camera -\n\u30ab\u30bf\u30ab\u30ca light -\n"},
        {"AC/SphereWithLight_UTF8BOM.ac",
         "\u4e2d\u56fd\u83dc\u4e2d\u56fd\u83dc2 light -\n\u4e2d\u56fd\u83dc geometry - [ac3dmat1 (2,0) 1 1 1]\n"},
        {"FBX/cubes_with_names.fbx",
         "Cube2 geometry - [Mat_Green (2,0) 0 0.8 0]\n\u041a\u0443\u04311 geometry Cube2 [Mat_Green (2,0) 0 0.8 0]\n"
         "Cube3 geometry - [Mat_Red (2,0) 0.8 0 0]\n\u041a\u0443\u04311_2 geometry Cube3 [Mat_Red (2,0) 0.8 0 0]\n"},
        // Collada nodes by name; the reader's made-up names for unnamed ones are dropped.
        {"Collada/cube_tristrips.dae", "node_0 helper -\nnode_1 helper node_0\nnode_2 camera node_1\n"},
        {"BLEND/TorusLightsCams_250_compressed.blend", "Camera.001 camera -\nLamp.004 light -\n"},
    });
}

// Samples cut short or with their signature changed, noise, and files that are not there.
TEST(AssimpImport, BrokenFilesFailCleanlyNamingTheFile) {
    auto sample = [](const char* relative) { return ReadTextFile(SamplePath(relative)); };
    auto half = [](const std::string& bytes) { return bytes.substr(0, bytes.size() / 2); };
    // Overwrites as many bytes as the signature is long, so the file keeps its size and everything
    // after the signature keeps its offset. "Kaydara FBX Binarx" differs from the real signature
    // in its last letter, which is enough to send the file to the text parser and its token error.
    auto resigned = [](std::string bytes, const std::string& signature) {
        return bytes.replace(0, signature.size(), signature);
    };
    std::string noise(4096, '\0');
    // The pattern is fixed, so the error is the same on every run. It starts 0, 239, 222, and
    // since 7919 is odd each run of 256 bytes contains every byte value once.
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = char(i * 7919 % 256);
    // Several expected messages carry an offset, line or column that follows from where the sample
    // was cut. Changing a cut or a sample means changing the message with it.
    const struct {
        const char* name;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"half.fbx", half(sample("FBX/spider.fbx")), "FBX-Tokenize (offset 0x4fd8) block offset is out of range"},
        {"magic.fbx", resigned(sample("FBX/spider.fbx"), "Kaydara FBX Binarx"),
         "FBX-Parser (TOK_DATA, line 1, col 8) unexpected token, expected TOK_KEY"},
        {"half-text.fbx", half(sample("FBX/cubes_with_names.fbx")),
         "FBX-Parser (TOK_COMMA, line 597, col 1347) unexpected end of file, expected closing bracket"},
        {"half.blend", half(sample("BLEND/box.blend")), "BLEND: invalid size of file block"},
        {"magic.blend", resigned(sample("BLEND/box.blend"), "BLANDER"),
         "BLEND: BLENDER magic bytes are missing, couldn't find GZIP header either"},
        {"half.3ds", sample("3DS/fels.3ds").substr(0, 100), "Chunk is too large"},
        {"half.dae", half(sample("Collada/duck.dae")), "Unable to read file, malformed XML"},
        {"half.ase", sample("ASE/MotionCaptureROM.ase").substr(0, 3000),
         "Line 73: Encountered unexpected EOL while parsing a *MESH_NORMALS chunk (Level 3)"},
        {"magic.ac", resigned(sample("AC/Wuson.ac"), "AC3X"), "AC3D: No valid AC3D file, magic sequence not found"},
        {"empty.obj", "", "OBJ-file is too small."},
        {"noise.x", noise, "Header mismatch, file is not an XFile."},
    };
    ScratchFolder folder;
    for (const auto& c : cases) {
        const std::string path = folder.Path(c.name);
        // The bytes are written under a name with the format's extension, so the importer sees the
        // damage in a file that claims to be of that format.
        WriteTextFile(path, c.bytes);
        const LoadOutcome outcome = LoadOverDemo(path);
        EXPECT_FALSE(outcome.loaded) << c.name;
        EXPECT_EQ(outcome.error, path + ": " + c.error);
        EXPECT_TRUE(outcome.untouched) << c.name;
    }
    // This path is never written, so the failure is one of opening the file and not of its
    // contents.
    const std::string missing = folder.Path("missing.fbx");
    const LoadOutcome outcome = LoadOverDemo(missing);
    EXPECT_EQ(outcome.error, missing + ": cannot open the file: File not found");
    EXPECT_TRUE(outcome.untouched);
}

// ---- the importer's answer ----

std::string Answer(const std::string& materials, const std::string& nodes, const std::string& extra = "") {
    // The arguments are pasted in as raw JSON with no escaping or checking, which lets a case
    // supply a wrong type or broken text. Anything in extra must bring its own leading comma, as
    // in ', "extra": 1'.
    return R"({"importer": "sceneimport", "version": 1, "materials": )" + materials + R"(, "nodes": )" + nodes + extra +
           "}";
}

// Builds the nodes object from four parallel arrays, where entry i of each describes node i.
// Lengths are not compared here, so a case can make them disagree on purpose.
std::string Nodes(const std::string& names, const std::string& parents, const std::string& kinds,
                  const std::string& materials) {
    return R"({"names": )" + names + R"(, "parents": )" + parents + R"(, "kinds": )" + kinds + R"(, "materials": )" +
           materials + "}";
}

// Two entries make 0 and 1 the valid material indexes, and 2 the first invalid one. The second has
// no name, to bring out the fallback material_1.
const char* const kMaterials = R"([{"name": "Brass", "colour": [0.75, 0.5, 0.25]}, {"name": "", "colour": [0, 0, 1]}])";

TEST(AssimpImport, SoundAnswerGivesUniqueNamesKindsAndMaterials) {
    const std::string answer = Answer(
        kMaterials, Nodes(R"(["A", "", "A", "B\u00e9", "C"])", "[null, 0, 0, 2, null]",
                          R"(["geometry", "helper", "camera", "light", "geometry"])", "[0, null, null, null, 1]"));
    scenefiles::BuildScene(scenefiles::ReadImporterAnswer(answer));
    EXPECT_EQ(Outline(),
              "A geometry - [Brass (2,0) 0.75 0.5 0.25]\n"
              "node_1 helper A\n"
              "A_2 camera A\n"
              "B\xC3\xA9 light A_2\n"
              "C geometry - [material_1 (2,0) 0 0 1]\n");
}

TEST(AssimpImport, EveryFaultOfTheAnswerIsPlaced) {
    const std::string names = R"(["A", "B"])", parents = "[null, 0]", kinds = R"(["helper", "geometry"])",
                      materials = "[null, 0]";
    const std::string sound = Answer(kMaterials, Nodes(names, parents, kinds, materials));
    const std::string head = R"({"importer": "sceneimport", "version": 1)";
    const std::pair<std::string, std::string> cases[] = {
        {"",
         "line 1, column 1: syntax error while parsing value - unexpected end of input; expected '[', '{', or a "
         "literal"},
        {sound.substr(0, 125),
         "line 1, column 126: syntax error while parsing object separator - unexpected end of input; expected ':'"},
        {"[]", "expected an object, found an array"},
        {R"({"version": 1})", "importer: missing"},
        {R"({"importer": "other", "version": 1})", "importer: not the scene importer's answer (\"other\")"},
        {R"({"importer": "sceneimport", "version": 2})", "version: unsupported version 2; this host reads version 1"},
        {head + "}", "materials: missing"},
        {head + R"(, "error": 7})", "error: expected a string, found an integer"},
        {head + R"(, "error": "x", "nodes": {}})", "unexpected member \"nodes\""},
        {Answer(kMaterials, Nodes(names, parents, kinds, materials), R"(, "extra": 1)"), "unexpected member \"extra\""},
        {Answer("{}", Nodes(names, parents, kinds, materials)), "materials: expected an array, found an object"},
        {Answer(R"([{"name": "M", "colour": [0, 1.5, 0]}])", Nodes(names, parents, kinds, "[null, 0]")),
         "materials[0].colour[1]: value 1.5 out of range 0.0..1.0"},
        {Answer(R"([{"name": "M", "colour": [0, 1]}])", Nodes(names, parents, kinds, materials)),
         "materials[0].colour: expected three numbers 0..1"},
        {Answer(R"([{"name": "M", "colour": [0, 1, 0], "x": 0}])", Nodes(names, parents, kinds, materials)),
         "materials[0]: unexpected member \"x\""},
        {Answer(kMaterials, R"({"names": [], "parents": [], "kinds": []})"), "nodes.materials: missing"},
        {Answer(kMaterials, Nodes(names, "[null]", kinds, materials)), "nodes.parents: 1 entries for 2 names"},
        {Answer(kMaterials, Nodes(names, "[null, 1]", kinds, materials)),
         "nodes.parents[1]: index 1 is not an earlier node"},
        {Answer(kMaterials, Nodes(names, "[-1, 0]", kinds, materials)), "nodes.parents[0]: negative value -1"},
        {Answer(kMaterials, Nodes(names, "[null, 0.5]", kinds, materials)),
         "nodes.parents[1]: expected a whole number, found a number"},
        {Answer(kMaterials, Nodes(names, parents, R"(["helper", "root"])", materials)),
         "nodes.kinds[1]: unknown kind \"root\""},
        {Answer(kMaterials, Nodes(names, parents, kinds, "[null, 2]")),
         "nodes.materials[1]: index 2 is not a material"},
        {Answer(kMaterials, Nodes(R"(["A", "B\u0000"])", parents, kinds, materials)),
         "nodes.names[1]: contains a NUL character"},
        {Answer(kMaterials, Nodes("[\"A\", \"" + std::string(1009, 'x') + "\"]", parents, kinds, materials)),
         "nodes.names[1]: longer than 1008 bytes"},
        {Answer(kMaterials, Nodes("[[[[]]]]", parents, kinds, materials)),
         "line 1, column 162: nested deeper than 4 levels"},
    };
    for (const auto& c : cases) {
        try {
            scenefiles::ReadImporterAnswer(c.first);
            ADD_FAILURE() << "accepted: " << c.first;
        } catch (const scenefiles::FileFault& fault) {
            EXPECT_EQ(fault.Describe("f"), "f: importer output: " + c.second);
        }
    }
    // The importer's own error is the file's.
    try {
        scenefiles::ReadImporterAnswer(head + R"(, "error": "Chunk is too large"})");
        ADD_FAILURE() << "an error answer was accepted";
    } catch (const scenefiles::FileFault& fault) {
        EXPECT_EQ(fault.Describe("f"), "f: Chunk is too large");
    }
}

// ---- the importer program ----

class ImporterStandIn {
public:
    // The setting is global, so it affects every load until this object is destroyed.
    explicit ImporterStandIn(const std::string& program) { scenefiles::SetImporterProgram(program); }
    // Runs on an early return or an exception too, so a failing test does not leave its program in
    // place for the next one. It clears the setting and does not bring back an earlier one, so
    // these objects should not be nested.
    ~ImporterStandIn() { scenefiles::SetImporterProgram(""); }
    // A copy would clear the setting when destroyed, while the first object still relied on it.
    ImporterStandIn(const ImporterStandIn&) = delete;
    ImporterStandIn& operator=(const ImporterStandIn&) = delete;
};

// System programs in the importer's place: one that is not there, one that ends without a
// word and one that answers nonsense.
TEST(AssimpImport, AnImporterThatMisbehavesGivesAClearError) {
    // The sample itself is sound, so each failure below comes from the program. Z: is Wine's drive
    // for the Linux root, which is how system programs can be named here.
    const std::string file = SamplePath("OBJ/box.obj");
    const std::pair<std::string, std::string> cases[] = {
        {"Z:\\nowhere\\sceneimport", "cannot run the importer \"Z:\\nowhere\\sceneimport\": cannot start it (error 3)"},
        {"Z:\\bin\\false", "the importer \"Z:\\bin\\false\" ended without an answer"},
        {"Z:\\bin\\echo",
         "importer output: line 1, column 2: syntax error while parsing value - invalid number; expected digit after "
         "'-'; last read: '--'"},
    };
    for (const auto& c : cases) {
        // Lives for one pass of the loop, so the setting is cleared before the next case sets its
        // own. In the echo case the program prints its arguments back: the first '-' could begin a
        // number, and the second one, at column 2, is the error.
        ImporterStandIn standIn(c.first);
        const LoadOutcome outcome = LoadOverDemo(file);
        EXPECT_FALSE(outcome.loaded) << c.first;
        EXPECT_EQ(outcome.error, file + ": " + c.second);
        EXPECT_TRUE(outcome.untouched) << c.first;
    }
    const LoadOutcome restored = LoadOverDemo(file);
    EXPECT_TRUE(restored.loaded) << restored.error;
}

// A program that never stops writing is cut off at the bound (its first write alone is
// larger), and ends once its output is closed.
TEST(AssimpImport, OutputBeyondTheBoundIsRefused) {
    const scenefiles::ProgramOutput flood = scenefiles::RunLinuxProgram("Z:\\usr\\bin\\yes", {}, 1024);
    EXPECT_TRUE(flood.overflowed);
    EXPECT_LE(flood.text.size(), 1024u);
    // Seven digits and the newline echo adds make exactly 8 bytes. Output that just fills the
    // bound is complete and must not count as overflow.
    const scenefiles::ProgramOutput exact = scenefiles::RunLinuxProgram("Z:\\bin\\echo", {"0123456"}, 8);
    EXPECT_FALSE(exact.overflowed);
    EXPECT_EQ(exact.text, "0123456\n");
}

TEST(AssimpImport, ImportedExtensionsAreThoseTheImporterReads) {
    const scenefiles::ProgramOutput listed =
        scenefiles::RunLinuxProgram(scenefiles::ImporterProgram(), {"--extensions"}, 1 << 16);
    std::vector<std::string> theirs;
    std::istringstream lines(listed.text);
    // The program prints one extension per line with its leading dot, since the names below are
    // formed by putting "scene" directly in front.
    for (std::string ext; std::getline(lines, ext);) theirs.push_back(ext);
    // Guards the loop below, which would pass without checking anything if the list came back
    // empty or cut short.
    ASSERT_GT(theirs.size(), 40u) << listed.text;
    for (const std::string& ext : theirs) {
        // Compared with Native and not with Assimp, so an extension may also belong to another
        // kind that is not the host's own format.
        EXPECT_NE(scenefiles::DocumentKindOf("scene" + ext), scenefiles::DocumentKind::Native) << ext;
        // Upper case too: extensions are matched in any case.
        std::string upper = ext;
        // Taking the character as unsigned char matters, because toupper is undefined for negative
        // values other than EOF.
        std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char ch) { return char(toupper(ch)); });
        EXPECT_NE(scenefiles::DocumentKindOf("SCENE" + upper), scenefiles::DocumentKind::Native) << upper;
    }
    // The other direction: the host must not offer an extension that the importer does not list.
    // Together the two loops keep both lists in step.
    for (const std::string& ext : scenefiles::AssimpExtensions())
        EXPECT_NE(std::find(theirs.begin(), theirs.end(), ext), theirs.end()) << ext << " is not the importer's";
    EXPECT_EQ(scenefiles::DocumentKindOf("scene.json"), scenefiles::DocumentKind::Native);
}

// The path goes to the Linux side unchanged, spaces and letters of any script included, and
// the file's names arrive as the file has them.
TEST(AssimpImport, PathsAndNamesSurviveTheTrip) {
    ScratchFolder folder;
    const std::string path = folder.Path("it's a $HOME & sp\u00e9ces \u4e2d\u56fd.obj");
    WriteTextFile(path, "o \u00danica_\u041a\u0443\u0431_\U0001F600\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    std::string error;
    ASSERT_TRUE(scenefiles::LoadSceneFile(path, &error)) << error;
    EXPECT_EQ(Outline(), "\u00danica_\u041a\u0443\u0431_\U0001F600 geometry - [DefaultMaterial (2,0) 0.6 0.6 0.6]\n");
}

// Names that are not UTF-8 (a file of another program's code page, a sequence cut short, an
// overlong form) read with U+FFFD for each ill-formed stretch, the rest of the name and its
// neighbours as they are; the importer's answer is read so too.
TEST(AssimpImport, NamesNotUtf8ReadWithTheReplacementCharacter) {
    ScratchFolder folder;
    const std::string path = folder.Path("latin1.obj");
    std::string obj;
    for (const char* name : {"W\xFCrfel", "Cut\xE4\xB8", "Over\xC0\xAFlong", "Next"})
        obj += std::string("o ") + name + "\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf -3 -2 -1\n";
    WriteTextFile(path, obj);
    std::string error;
    ASSERT_TRUE(scenefiles::LoadSceneFile(path, &error)) << error;
    const std::string material = " geometry - [DefaultMaterial (2,0) 0.6 0.6 0.6]\n";
    EXPECT_EQ(Outline(), "W\uFFFDrfel" + material + "Cut\uFFFD" + material + "Over\uFFFD\uFFFDlong" + material +
                             "Next" + material);

    scenefiles::BuildScene(scenefiles::ReadImporterAnswer(Answer(
        kMaterials, Nodes("[\"A\", \"B\xC3(\", \"\xF0\x9F\x98\"]", "[null, 0, 0]",
                          R"(["helper", "geometry", "light"])", "[null, 0, null]"))));
    EXPECT_EQ(Outline(), "A helper -\nB\uFFFD( geometry A [Brass (2,0) 0.75 0.5 0.25]\n\uFFFD light A\n");
}

// A file as deep as it is long: the importer's readers get the stack they need, and the
// answer of 100,000 nodes arrives whole.
TEST(AssimpImport, HundredThousandLevelsDeepImport) {
    ScratchFolder folder;
    const std::string path = folder.Path("chain.dae");
    // The generator is a Linux program, so it is given the Linux form of the scratch path, while
    // the load below uses the host's form of the same path.
    const scenefiles::ProgramOutput made = scenefiles::RunLinuxProgram(
        "Z:\\usr\\bin\\python3",
        {SCENE_GENERATOR, "--shape", "chain", "--nodes", "100000", *scenefiles::LinuxPathOf(path)}, 1 << 16);
    // The generator is expected to print nothing. Any output stops the test here and shows up in
    // the failure, before a missing or partial file is loaded.
    ASSERT_EQ(made.text, "");
    std::string error;
    ASSERT_TRUE(scenefiles::LoadSceneFile(path, &error)) << error;
    EXPECT_EQ(Scene::Get().NodeCount() - 1, 100000u);
    // In a chain each node is one level below the last, so the depth equals the node count without
    // the root.
    EXPECT_EQ(SceneDepth(), 100000);
    const std::string top = "node_0 geometry - [Brass (2,0) 0.75 0.5 0.25]\nnode_1 helper node_0\n";
    // Only the first two lines are compared, so a mismatch does not print 100,000 lines.
    EXPECT_EQ(Outline().substr(0, top.size()), top);
    // The scene is shared by the whole process, so the huge chain is dropped here and not left for
    // the next test.
    Scene::Get().Reset();
}

}  // namespace
