/*
 * Reads the catalogue as tab-separated lines of kind, index, name and description, skips empty
 * lines, and appends each checked entry to out. For each kind it tracks the next expected index
 * and the names already seen, so kinds may interleave while each keeps its own count.
 */
#include "catalogue.h"

#include <fstream>
#include <set>
#include <sstream>

namespace art {

namespace {
// The first character must be a lower-case letter and the rest letters, digits or underscores:
// pine_crown passes, while 2x and Pine fail.
bool SnakeCase(const std::string& s) {
    if (s.empty() || s[0] < 'a' || s[0] > 'z') {
        return false;
    }
    for (char c : s) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) {
            return false;
        }
    }
    return true;
}
} // namespace

bool ReadCatalogue(const std::string& path, std::vector<Entry>& out, std::string& error) {
    std::ifstream f(path);
    if (!f) {
        error = "cannot read " + path;
        return false;
    }
    // These keys are also the accepted kinds, so an unknown kind fails the check below.
    std::map<std::string, int> nextIndex{{"tile", 0}, {"sprite", 0}, {"item", 0}};
    std::map<std::string, std::set<std::string>> names;
    std::string line;
    int lineNo = 0;
    while (std::getline(f, line)) {
        ++lineNo;
        if (line.empty()) {
            continue;
        }
        std::vector<std::string> cols;
        std::stringstream ss(line);
        std::string col;
        while (std::getline(ss, col, '\t')) {
            cols.push_back(col);
        }
        const std::string where = path + ":" + std::to_string(lineNo) + ": ";
        // Exactly four columns are required, so a description containing a tab is rejected.
        if (cols.size() != 4 || !nextIndex.contains(cols[0])) {
            error = where + "expected kind<TAB>index<TAB>name<TAB>description";
            return false;
        }
        Entry e{cols[0], 0, cols[2], cols[3]};
        try {
            e.index = std::stoi(cols[1]);
        } catch (...) {
            error = where + "bad index";
            return false;
        }
        // Indices must run 0, 1, 2 and so on for each kind, in file order.
        if (e.index != nextIndex[e.kind]) {
            error = where + "index " + cols[1] + " out of order";
            return false;
        }
        if (!SnakeCase(e.name) || !names[e.kind].insert(e.name).second) {
            error = where + "name not lower_snake_case or not unique: " + e.name;
            return false;
        }
        ++nextIndex[e.kind];
        out.push_back(std::move(e));
    }
    return true;
}

} // namespace art
