#pragma once

#include <QString>

namespace catalogue {

// Compares the pictures of two catalogues by name and pixel, one line per picture: identical,
// differs (the share of pixels changed and the box around them), only in A, only in B. With
// `diffFolder`, writes for each picture that differs B faded with the changed pixels in magenta.
// Returns 0 when every picture is in both and identical, 1 otherwise, 2 when a folder is missing.
int compareCatalogues(const QString& folderA, const QString& folderB, const QString& diffFolder);

} // namespace catalogue
