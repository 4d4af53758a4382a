cmake_minimum_required(VERSION 3.25)
# Run as `cmake -DSOURCE_DIR=<checkout> -P module_order_test.cmake`: the link
# lines the build refuses and those it lets through, against the tree's own
# order of the modules.
include(${SOURCE_DIR}/src/module_order.cmake)
set(_order ${SOURCE_DIR}/src/module_order.txt)
set(_failed FALSE)

# <library>|<linked libraries, comma-separated>|<refused: YES or NO>
set(_cases
    "tavrin_core|tavrin_vouchers|YES"
    "tavrin_core|tavrin_platform,tavrin_uikit,Qt6::Widgets|NO"
    "tavrin_uikit|tavrin_core|YES"
    "platform_win|tavrin_uikit|YES"
    "platform_forms|platform_win,platform_grid|NO"
    "tavrin_printing|tavrin_operators|YES"
    "tavrin_ledgers|tavrin_accounts|YES"
    "tavrin_vouchers|tavrin_accounts,tavrin_printing,tavrin_core|NO"
    "tavrin_datamgmt|tavrin_app|YES"
    "tavrin_app|tavrin_datamgmt,tavrin_documents,tavrin_platform|NO"
    "tavrin_vouchers|tavrin_statements|YES"
    "tavrin_newmodule|tavrin_core|YES")
foreach(_case IN LISTS _cases)
  string(REPLACE "|" ";" _parts "${_case}")
  list(GET _parts 0 _library)
  list(GET _parts 1 _linked)
  list(GET _parts 2 _refused)
  string(REPLACE "," ";" _linked "${_linked}")
  tavrin_module_order_fault(_fault ${_order} ${_library} ${_linked})
  if(_refused AND NOT _fault)
    message(SEND_ERROR "${_library} linking ${_linked} was let through")
    set(_failed TRUE)
  elseif(NOT _refused AND _fault)
    message(SEND_ERROR "${_library} linking ${_linked} was refused: ${_fault}")
    set(_failed TRUE)
  endif()
endforeach()
if(_failed)
  message(FATAL_ERROR "the order of the modules let through or refused the wrong link lines")
endif()
