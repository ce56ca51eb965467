# Writes OUTPUT, the header of the stamp that travi and its drawing module
# both carry: the project's VERSION and a digest of the headers whose
# types cross between them (every header of the engine and the entry
# table, under SOURCE_DIR).
file(GLOB headers ${SOURCE_DIR}/engine/*.h)
list(SORT headers)
list(APPEND headers ${SOURCE_DIR}/tools/travi/drawing_module.h)
set(digests "")
foreach(header IN LISTS headers)
  file(SHA256 ${header} digest)
  string(APPEND digests "${digest}\n")
endforeach()
string(SHA256 digest "${digests}")
string(SUBSTRING "${digest}" 0 16 digest)
file(WRITE ${OUTPUT} "// Made at build time by drawing_module_stamp.cmake.\n#pragma once\n"
                     "#define TRAVI_DRAWING_MODULE_STAMP \"${VERSION}-${digest}\"\n")
