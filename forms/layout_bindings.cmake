# Splits a Qt Designer layout for TForm, at build time:
#   cmake -DUI=path/x.ui -DOUT=dir -P layout_bindings.cmake
# writes OUT/x.ui, the layout without its <connections>, for uic, and OUT/ui_x.h, which includes
# uic's code (OUT/ui_x_controls.h) and adds the connections as the table that TForm binds
# (forms/binding.h). The .ui itself keeps its connections, so Designer shows and edits them.
cmake_minimum_required(VERSION 3.25)

if(NOT UI OR NOT OUT)
  message(FATAL_ERROR "usage: cmake -DUI=layout.ui -DOUT=dir -P layout_bindings.cmake")
endif()
get_filename_component(name "${UI}" NAME_WE)
file(READ "${UI}" layout)
# Comments may hold anything, tags included.
string(REGEX REPLACE "<!--([^-]|-[^-])*-->" "" layout "${layout}")

# The text of an element's content, with XML's entities resolved.
function(xml_text variable text)
  if(text MATCHES "&#")
    message(FATAL_ERROR "${UI}: character references in a connection are not supported: ${text}")
  endif()
  string(REPLACE "&lt;" "<" text "${text}")
  string(REPLACE "&gt;" ">" text "${text}")
  string(REPLACE "&quot;" "\"" text "${text}")
  string(REPLACE "&apos;" "'" text "${text}")
  string(REPLACE "&amp;" "&" text "${text}")
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()

# A C++ string literal of the text.
function(cxx_literal variable text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${variable} "\"${text}\"" PARENT_SCOPE)
endfunction()

# The layout's class names uic's Ui:: class; it is the first <class>, before any widget.
string(FIND "${layout}" "<widget" first_widget)
string(SUBSTRING "${layout}" 0 ${first_widget} head)
if(NOT head MATCHES "<class>([^<]+)</class>")
  message(FATAL_ERROR "${UI}: the layout names no class")
endif()
string(STRIP "${CMAKE_MATCH_1}" layout_class)

set(rows "")
set(count 0)
set(stripped "${layout}")
string(FIND "${layout}" "<connections>" begin)
if(begin GREATER_EQUAL 0)
  string(FIND "${layout}" "</connections>" end)
  if(end LESS begin)
    message(FATAL_ERROR "${UI}: <connections> is not closed")
  endif()
  math(EXPR after "${end} + 14")
  math(EXPR block_length "${after} - ${begin}")
  string(SUBSTRING "${layout}" ${begin} ${block_length} block)
  string(SUBSTRING "${layout}" 0 ${begin} before)
  string(SUBSTRING "${layout}" ${after} -1 behind)
  set(stripped "${before}${behind}")
  # Each <connection> in turn: sender, signal, receiver, slot; Designer's <hints> are left alone.
  while(TRUE)
    string(FIND "${block}" "<connection>" open)
    if(open LESS 0)
      break()
    endif()
    string(FIND "${block}" "</connection>" close)
    if(close LESS open)
      message(FATAL_ERROR "${UI}: a <connection> is not closed")
    endif()
    math(EXPR length "${close} - ${open}")
    string(SUBSTRING "${block}" ${open} ${length} connection)
    math(EXPR next "${close} + 13")
    string(SUBSTRING "${block}" ${next} -1 block)
    set(row "")
    foreach(part sender signal receiver slot)
      if(NOT connection MATCHES "<${part}>([^<]*)</${part}>")
        message(FATAL_ERROR "${UI}: a connection has no <${part}>: ${connection}")
      endif()
      string(STRIP "${CMAKE_MATCH_1}" value)
      xml_text(value "${value}")
      cxx_literal(value "${value}")
      list(APPEND row "${value}")
    endforeach()
    list(JOIN row ", " row)
    string(APPEND rows "        {${row}},\n")
    math(EXPR count "${count} + 1")
  endwhile()
else()
  string(REGEX REPLACE "<connections[ \t\r\n]*/>" "" stripped "${layout}")
endif()

# Written only when changed, so that what includes them is not rebuilt for nothing.
function(write_if_changed path text)
  if(EXISTS "${path}")
    file(READ "${path}" old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE "${path}" "${text}")
endfunction()

write_if_changed("${OUT}/${name}.ui" "${stripped}")
write_if_changed("${OUT}/ui_${name}.h" "\
// Generated from ${name}.ui by forms/layout_bindings.cmake: the layout's controls, as uic builds
// them, and its connections, which TForm::setupLayout binds.
#pragma once

#include <array>

#include \"forms/binding.h\"
#include \"ui_${name}_controls.h\"

namespace quillon {

template <>
struct LayoutConnections<::Ui::${layout_class}> {
  static constexpr std::array<LayoutBinding, ${count}> bindings{{
${rows}  }};
};

}  // namespace quillon
")
