# tavrel_plugin_resources(TARGET STRINGS <string 0> [<string 1>...] BITMAPS <name> <file> [...])
#
# Compiles a plug-in's resources into the plug-in library: each bitmap file (24-bit BMP data) as
# a byte array under its resource name, and the string table. The library then exports
#   const unsigned char *RVLPluginResource(const char *Name, unsigned long *Size)
#   const char *RVLPluginString(int Index)
# which the program finds with dlsym on the library's own handle, so that two plug-ins may use the
# same resource names.
function(tavrel_plugin_resources target)
  cmake_parse_arguments(ARG "" "" "STRINGS;BITMAPS" ${ARGN})
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
  set(arrays "")
  set(entries "")
  set(files "")
  set(index 0)
  list(LENGTH ARG_BITMAPS count)
  while(index LESS count)
    list(GET ARG_BITMAPS ${index} name)
    math(EXPR next "${index} + 1")
    list(GET ARG_BITMAPS ${next} file)
    get_filename_component(file ${file} ABSOLUTE)
    list(APPEND files ${file})
    file(READ ${file} hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(APPEND arrays "const unsigned char Resource${index}[] = {${bytes}};\n")
    string(APPEND entries "    {\"${name}\", Resource${index}, sizeof Resource${index}},\n")
    math(EXPR index "${index} + 2")
  endwhile()
  set(strings "")
  foreach(text IN LISTS ARG_STRINGS)
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\"" "\\\"" text "${text}")
    string(APPEND strings "    \"${text}\",\n")
  endforeach()
  file(CONFIGURE OUTPUT ${source} CONTENT [=[
// Generated from the plug-in's resource files: do not edit.
#include <cstring>

namespace {

@arrays@
struct Resource {
  const char *Name;
  const unsigned char *Data;
  unsigned long Size;
};

const Resource Resources[] = {
@entries@    {nullptr, nullptr, 0}};

const char *const Strings[] = {
@strings@    nullptr};

} // namespace

extern "C" __attribute__((visibility("default"))) const unsigned char *
RVLPluginResource(const char *Name, unsigned long *Size) {
  for (const Resource *Entry = Resources; Name != nullptr && Entry->Name != nullptr; ++Entry)
    if (std::strcmp(Entry->Name, Name) == 0) {
      if (Size != nullptr)
        *Size = Entry->Size;
      return Entry->Data;
    }
  if (Size != nullptr)
    *Size = 0;
  return nullptr;
}

extern "C" __attribute__((visibility("default"))) const char *RVLPluginString(int Index) {
  const int Count = static_cast<int>(sizeof Strings / sizeof Strings[0]) - 1;
  return Index >= 0 && Index < Count ? Strings[Index] : nullptr;
}
]=] @ONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${files})
  target_sources(${target} PRIVATE ${source})
endfunction()
