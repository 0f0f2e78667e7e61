// The .frames source of an animation: a base picture (an .art file) and small
// areas drawn over it, each with its states, and the frames in playing order,
// each naming one state of every area:
//
//     base = transition.art
//     [palette]
//     r = 0C
//     [area eyes 51,6 12x2]        name, top-left column,row, width x height
//     E1 |▐█▌▐█████   |rrRrrrrrddDD|    a state: its name, then per row the
//        |▐█▌▐█████ █▄|rrRrrrrrddRR|    glyphs and the colour keys, each
//     [frames]                          exactly `width` cells between bars
//     1 = E1 M1
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "art/art_picture.h"

namespace zyt::art {

using BaseLoader = std::function<Picture(const std::string& baseName)>;

// Any fault is a SourceError "file:line: what".
std::vector<Picture> parseFrames(std::string_view utf8, const std::string& file,
                                 const BaseLoader& loadBase);
// The base is read from the frames file's own folder.
std::vector<Picture> loadFrames(const std::string& path);

}  // namespace zyt::art
