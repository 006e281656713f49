// lexivo_catalogue_gen WORDS.tsv OUTPUT.cpp
// Turns the word list into the C++ source of the compiled-in catalogue. A word list that breaks
// its format stops the build with one line naming the file, the line and the problem.

#include <filesystem>
#include <iostream>
#include <string>

#include "tools/catalogue/CatalogueSourceWriter.h"
#include "tools/catalogue/GeneratedSource.h"
#include "tools/catalogue/WordListReader.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: lexivo_catalogue_gen WORDS.tsv OUTPUT.cpp\n";
        return 2;
    }
    const std::string input = argv[1];
    const std::filesystem::path output = argv[2];
    try {
        const lexivo::tools::WordList list = lexivo::tools::WordListReader::readFile(input);
        const std::string source =
            lexivo::tools::CatalogueSourceWriter::write(list, std::filesystem::path(input).filename().string());
        if (!lexivo::tools::writeGeneratedSource(output, source)) {
            std::cerr << output.string() << ": error: cannot write the catalogue source\n";
            return 1;
        }
    } catch (const lexivo::tools::WordListError& error) {
        std::cerr << error.what() << "\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << input << ": error: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
