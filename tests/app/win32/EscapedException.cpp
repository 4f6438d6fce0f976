// Lets an exception escape main, for the programs' own terminate handler to end it.
#include <stdexcept>

int main() {
    throw std::runtime_error("escaped on purpose");
}
