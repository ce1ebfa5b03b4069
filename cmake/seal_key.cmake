# kinst_read_seal_key(PATH SIZE_VAR BYTES_VAR): reads the whole-document signature's public
# key written by kinst-sign keygen-seal (hexadecimal text of a 16-bit bit count, little-endian,
# then modulus and exponent of bits / 8 bytes each) and sets its size in bytes and its bytes
# as a C initializer list ("0x12,0x34,"). Stops configuring on a key under 2048 bits or a
# file that is not such a key.
#
# As a script, `cmake -DKEY=FILE -P seal_key.cmake` checks one file the same way.
function(kinst_read_seal_key path size_var bytes_var)
  file(READ "${path}" seal_hex)
  string(REGEX REPLACE "[ \t\r\n]" "" seal_hex "${seal_hex}")
  string(LENGTH "${seal_hex}" seal_length)
  if(seal_length LESS 8 OR NOT seal_hex MATCHES "^[0-9a-fA-F]+$")
    message(FATAL_ERROR "${path} is not a key blob written by kinst-sign keygen-seal")
  endif()
  string(SUBSTRING "${seal_hex}" 0 2 bits_low)
  string(SUBSTRING "${seal_hex}" 2 2 bits_high)
  math(EXPR seal_bits "0x${bits_high}${bits_low}")
  math(EXPR seal_expected "4 + 4 * (${seal_bits} / 8)")
  string(SUBSTRING "${seal_hex}" 4 1 top_digit)
  if(seal_bits LESS 2048)
    message(FATAL_ERROR "${path} holds a ${seal_bits}-bit key: the whole-document signature "
                        "needs at least 2048 bits")
  endif()
  if(seal_bits GREATER 8192 OR NOT seal_length EQUAL seal_expected OR
     NOT top_digit MATCHES "[89a-fA-F]")
    message(FATAL_ERROR "${path} is not a key blob written by kinst-sign keygen-seal "
                        "(its length or its modulus does not match its bit count ${seal_bits})")
  endif()
  math(EXPR seal_size "${seal_length} / 2")
  string(REGEX REPLACE "([0-9a-fA-F][0-9a-fA-F])" "0x\\1," seal_bytes "${seal_hex}")
  set(${size_var} ${seal_size} PARENT_SCOPE)
  set(${bytes_var} "${seal_bytes}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  kinst_read_seal_key("${KEY}" size bytes)
  message(STATUS "${KEY}: a whole-document key blob of ${size} bytes")
endif()
