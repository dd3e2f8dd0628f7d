# Writes the first inputs of every fuzz target into SEED_DIR/<target>/ from
# what the project ships (resources/) and its test fixtures (tests/fixtures/):
# scripts, part files and drawings as they are; template requests, dialog
# settings and locale texts made from the dimensions that the bundled shape
# scripts declare; dictionaries of the words each parser knows.
#   cmake -DSOURCE_DIR=<repo> -DSEED_DIR=<folder> -P MakeSeeds.cmake
set(targets script template_json template_xml qzv dxf settings locale)
file(REMOVE_RECURSE "${SEED_DIR}")
foreach(t IN LISTS targets)
  file(MAKE_DIRECTORY "${SEED_DIR}/${t}")
endforeach()

set(res "${SOURCE_DIR}/resources")
set(fix "${SOURCE_DIR}/tests/fixtures")

# Files taken as they are, numbered (names repeat across folders).
function(copy_seeds target)
  file(GLOB_RECURSE files LIST_DIRECTORIES false ${ARGN})
  list(SORT files)
  set(n 0)
  foreach(f IN LISTS files)
    math(EXPR n "${n} + 1")
    get_filename_component(base "${f}" NAME)
    file(COPY_FILE "${f}" "${SEED_DIR}/${target}/${n}-${base}")
  endforeach()
endfunction()

copy_seeds(script "${res}/*.js" "${res}/*.js0" "${fix}/*.js")
copy_seeds(qzv "${res}/*.qzv" "${fix}/*.qzv")
copy_seeds(dxf "${res}/*.dxf" "${fix}/*.dxf")
copy_seeds(locale "${res}/*.ini" "${res}/*.lng" "${fix}/*.ini" "${fix}/*.lng")

# The template requests name the program folder's scripts.
file(GLOB templates "${res}/ScriptShapes/*.js")
list(SORT templates)
set(settings "{")
set(captions "")
set(n 0)
foreach(f IN LISTS templates)
  math(EXPR n "${n} + 1")
  get_filename_component(name "${f}" NAME_WE)
  file(READ "${f}" text)
  string(REGEX MATCHALL "[Dd]im(Float|Int|String)\\(\"[^\"]*\", *\"[^\"]*\", *[^,)]*" decls "${text}")
  set(json "")
  set(xml "")
  set(section "")
  foreach(d IN LISTS decls)
    string(REGEX REPLACE "^[Dd]im([A-Za-z]*)\\(\"([^\"]*)\", *\"([^\"]*)\", *(.*)$" "\\1;\\2;\\3;\\4" parts "${d}")
    list(GET parts 0 kind)
    list(GET parts 1 dim)
    list(GET parts 2 caption)
    list(GET parts 3 value)
    string(STRIP "${value}" value)
    if(kind STREQUAL "String")
      set(jvalue "${value}")
    else()
      set(jvalue "${value}")
      if(kind STREQUAL "Float" AND NOT value MATCHES "[.eE]")
        set(jvalue "${value}.0")
      endif()
    endif()
    string(REPLACE "\"" "" xvalue "${value}")
    if(json)
      string(APPEND json ", ")
      string(APPEND section ", ")
    endif()
    string(APPEND json "\"${dim}\": ${jvalue}")
    string(APPEND section "\"${dim}\": ${jvalue}")
    string(APPEND xml "<${dim} Value=\"${xvalue}\"/>")
    string(APPEND captions "${dim}=${caption}\n")
  endforeach()
  file(WRITE "${SEED_DIR}/template_json/${n}.json" "{\"Template\": \"${name}\", \"Params\": {${json}}}\n")
  file(WRITE "${SEED_DIR}/template_xml/${n}.xml"
       "<Shape Template=\"${name}\"><Params>${xml}</Params></Shape>\n")
  if(n GREATER 1)
    string(APPEND settings ",\n")
  endif()
  string(APPEND settings "  \"${name}\": {${section}}")
  file(WRITE "${SEED_DIR}/locale/captions-${n}.ini" "; ${name}\n[${name}]\n${captions}")
  set(captions "")
endforeach()
string(APPEND settings "\n}\n")
file(WRITE "${SEED_DIR}/settings/bundled.json" "${settings}")
file(WRITE "${SEED_DIR}/settings/kinds.json"
     "{\"ssRing\": {\"Diameter\": 120.0, \"Count\": 4, \"Name\": \"A\", \"Big\": 9007199254740993, \"Nan\": \"NaN\", \"Inf\": \"-Infinity\"}}\n")

# Dictionaries: the names scripts call on the host (every Q_INVOKABLE member
# and property of the script objects), and the marks of the text formats.
file(GLOB_RECURSE headers "${SOURCE_DIR}/src/script/*.h" "${SOURCE_DIR}/src/host/script/*.h")
set(words "")
foreach(h IN LISTS headers)
  file(READ "${h}" text)
  string(REGEX MATCHALL "Q_INVOKABLE[^(;]*[ *&]([A-Za-z_][A-Za-z0-9_]*)\\(" found "${text}")
  foreach(m IN LISTS found)
    string(REGEX REPLACE ".*[ *&]([A-Za-z_][A-Za-z0-9_]*)\\($" "\\1" w "${m}")
    list(APPEND words "${w}")
  endforeach()
  string(REGEX MATCHALL "Q_PROPERTY\\([^ ]+ [A-Za-z_][A-Za-z0-9_]*" found "${text}")
  foreach(m IN LISTS found)
    string(REGEX REPLACE ".* ([A-Za-z_][A-Za-z0-9_]*)$" "\\1" w "${m}")
    list(APPEND words "${w}")
  endforeach()
endforeach()
list(APPEND words CAD Graphics this DimensionsInitial DimensionsChange DimensionsValid CalcGksShapes StdType
     VariableChange DrawPreview DrawTips_ ElbowNumbers GetTitle function return var let for while throw
     try catch new prototype get Proxy Symbol JSON.stringify toString valueOf message fileName lineNumber
     Infinity NaN 1e308 2147483648 -0)
list(REMOVE_DUPLICATES words)
set(dict "")
foreach(w IN LISTS words)
  string(APPEND dict "\"${w}\"\n")
endforeach()
file(WRITE "${SEED_DIR}/script.dict" "${dict}")

function(write_dict file)
  set(dict "")
  foreach(w IN LISTS ARGN)
    string(APPEND dict "\"${w}\"\n")
  endforeach()
  file(WRITE "${SEED_DIR}/${file}" "${dict}")
endfunction()
write_dict(template_json.dict "Template" "Params" "{" "}" "[" "]" ":" "," "true" "false" "null" "1e308" "-0")
# ";" separates CMake list items: written as \x3b.
write_dict(template_xml.dict "Template" "Params" "Value" "<" ">" "/>" "</" "=" "<![CDATA[" "]]>" "<!--" "-->" "&amp\\x3b" "&#")
write_dict(dxf.dict "  0" " 10" " 20" " 40" " 42" " 50" " 51" " 70" " 90" "SECTION" "ENDSEC" "EOF" "HEADER"
           "TABLES" "TABLE" "LAYER" "BLOCKS" "BLOCK" "ENDBLK" "ENTITIES" "LINE" "ARC" "CIRCLE" "LWPOLYLINE"
           "POLYLINE" "VERTEX" "SEQEND" "SPLINE" "ELLIPSE" "TEXT" "MTEXT" "INSERT" "$INSUNITS" "1e300")
write_dict(qzv.dict "format" "qzv" "version" "unit" "points" "lines" "arcs" "circles" "constraints" "params"
           "construction" "id" "x" "y" "start" "end" "center" "radius" "type" "value" "coincident"
           "2147483647" "-1" "1e308")
write_dict(settings.dict "NaN" "Infinity" "-Infinity" "{" "}" "[" "]" ":" "," ".0" "9223372036854775808")
write_dict(locale.dict "[uDefinedShapes]" "[" "]" "=" "%s" "%d" "%f" "%e" "%g" "%n" "%x" "%u" "%0:" "%-" "%.*" "%%"
           "\\x3b" "#" "\\xef\\xbb\\xbf")
