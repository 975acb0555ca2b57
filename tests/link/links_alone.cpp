// The program that one library is linked into, whole, with only the
// libraries it names (CMakeLists.txt): it links, or that library uses one
// it does not name. Running it only shows that it was built.
int main() {
    return 0;
}
