// The damaged and hostile documents of fixtures/hostile and what reading each must say
// after "FILE: ": found by the fuzzers or written against the readers' bounds.
#pragma once

namespace scenefiles_test {

struct HostileDocument {
    const char* file;   // in fixtures/hostile
    const char* error;  // the place and the message
};

inline constexpr HostileDocument kHostileDocuments[] = {
    {"png-renamed.scene", "line 1, column 1: syntax error while parsing value - invalid literal; last read: '\\x89'"},
    {"number-overflow.scene", "line 1, column 78: number overflow parsing '77e775'"},
    {"number-overflow-skipped.scene", "line 1, column 78: number overflow parsing '77e775'"},
    {"control-in-kind.scene", "nodes[0].kind: unknown kind \"\\x1b[31mred\""},
    {"format-not-ascii.scene", "format: not a scene file (\"caf\u00e9\\x0a\")"},
    {"name-too-long-escaped.scene", "nodes[0].name: longer than 1024 bytes"},
    {"deep-nesting.gltf", "line 1, column 104: nested deeper than 64 levels"},
    {"version-not-ascii.gltf", "asset.version: glTF version \"2\u00ff\\x07\" is not supported (only 2.x)"},
    {"chunk-of-a-gigabyte.glb", "chunk 0: length 1073741824 runs past the end of the file"},
    {"length-of-4-gigabytes.glb", "header: length 4294967295 does not match the file size 1024"},
    {"binary-chunk-past-the-end.glb", "chunk 1: length 4294967280 runs past the end of the file"},
};

}  // namespace scenefiles_test
