/*
 * Loads a folder's files into the archive: each is read whole, then copied into an entry sized to
 * its content.
 */
#include "skin/folder_source.h"

#include <string>

#include "platform/platform.h"
#include "skin/skin_archive.h"

namespace selk {

void readFolder(std::string_view folder, SkinArchive& archive) {
    Folders* folders = platform().folders;
    if (!folders) return;
    for (const FolderEntry& found : folders->list(folder)) {
        if (found.folder) continue;  // also "." and ".."; no recursion
        std::string path = std::string(folder) + "\\" + found.name;
        // Reading comes before addEntry, so a file that cannot be read leaves no empty entry
        // behind.
        auto content = readWholeFile(*platform().files, path, FileMode::read);
        if (!content) continue;
        if (ArchiveEntry* entry = archive.addEntry(std::move(path), '\\', content->size()))
            std::copy(content->begin(), content->end(), entry->data.begin());
    }
}

}  // namespace selk
