# The public headers, and the package file for find_package(Brevon).

install(DIRECTORY include/ DESTINATION include/brevon)
install(EXPORT Brevon NAMESPACE Brevon:: FILE BrevonConfig.cmake DESTINATION lib/cmake/Brevon)
