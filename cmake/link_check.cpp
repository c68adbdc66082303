// Linked with every object of one part and the parts it names alone (see suite_part in
// cmake/suite.cmake): it builds only when the part calls nothing outside them.
int main() { return 0; }
