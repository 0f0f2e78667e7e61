/*
 * Loads the pictures and writes them out as C++ source text. loadCatalogue walks the source table
 * in order, giving one image per .art file and ten for the animation. imageConstantsSource
 * crunches each image into a byte array, then writes the constants that refer to those arrays by
 * name. Its split into single constants and one array needs the transition frames to come last, as
 * the table has them.
 */
#include "art/catalogue.h"

#include <sstream>

#include "art/art_source.h"
#include "art/crunch_encoder.h"
#include "art/frame_source.h"

namespace zyt::art {

std::vector<CatalogueImage> loadCatalogue(const std::string& folder) {
    std::vector<CatalogueImage> images;
    for (const CatalogueSource& source : catalogueSources) {
        std::string path = folder + "/" + std::string(source.file);
        if (source.name != "transitionFrames") {
            images.push_back({std::string(source.name), std::string(source.file), loadArt(path)});
            continue;
        }
        std::vector<Picture> frames = loadFrames(path);
        // imageConstantsSource sizes its array from the images it is given and checks no count, so
        // a wrong number of frames is stopped here.
        if (frames.size() != transitionFrameCount)
            throw SourceError(path + ": " + std::to_string(frames.size()) +
                              " frames, the transition has 10");
        for (int k = 1; k <= transitionFrameCount; ++k)
            images.push_back({"transitionFrame" + std::to_string(k), std::string(source.file),
                              frames[static_cast<std::size_t>(k - 1)]});
    }
    return images;
}

namespace {

void writeBytes(std::ostream& out, const std::string& name,
                const std::vector<std::uint8_t>& bytes) {
    out << "constexpr std::uint8_t " << name << "Bytes[" << bytes.size() << "] = {";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // A line breaks before bytes 0, 20, 40 and so on; without the cast a byte would be printed
        // as a character.
        out << (i % 20 == 0 ? "\n    " : " ") << static_cast<int>(bytes[i]) << ",";
    }
    out << "\n};\n";
}

std::string constant(const CatalogueImage& image, std::size_t length) {
    return "{" + image.name + "Bytes, " + std::to_string(length) + "}";
}

}  // namespace

std::string imageConstantsSource(const std::vector<CatalogueImage>& images) {
    std::ostringstream out;
    out << "// Made by zytart from the picture sources in src/assets/art: edit those, not this.\n"
           "#include \"assets/screen_images.h\"\n\n#include <cstdint>\n\n"
           "namespace zyt {\n\nnamespace {\n\n";
    std::vector<std::size_t> lengths;
    for (const CatalogueImage& image : images) {
        std::vector<std::uint8_t> bytes = encodeCrunched(image.picture);
        lengths.push_back(bytes.size());
        out << "// " << image.name << " from " << image.source << "\n";
        writeBytes(out, image.name, bytes);
    }
    out << "\n}  // namespace\n\n";
    std::size_t i = 0;
    // The loop stops at the first name with this prefix: for the full catalogue i ends at 4,
    // leaving 14 - 4 = 10 for the array.
    for (; i < images.size() && images[i].name.rfind("transitionFrame", 0) != 0; ++i)
        out << "const CrunchedImage " << images[i].name << constant(images[i], lengths[i]) << ";\n";
    out << "const std::array<CrunchedImage, " << images.size() - i << "> transitionFrames{{\n";
    for (; i < images.size(); ++i) out << "    " << constant(images[i], lengths[i]) << ",\n";
    out << "}};\n\n}  // namespace zyt\n";
    return out.str();
}

}  // namespace zyt::art
