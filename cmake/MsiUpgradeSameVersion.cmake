# Run by cmake -P after wixl: MSI=<package> MSIINFO=<msiinfo> MSIBUILD=<msibuild> WORK=<folder>
# Every wixl build gets a new product code, so a rebuild of the installed version is another
# product; Windows Installer removes it only when the Upgrade row that finds earlier versions
# takes its upper bound inclusively. wixl ignores MajorUpgrade's AllowSameVersionUpgrades, so the
# row's VersionMaxInclusive bit is set here, in the table wixl wrote.
set(max_inclusive 512)
execute_process(COMMAND ${MSIINFO} export ${MSI} Upgrade OUTPUT_VARIABLE table COMMAND_ERROR_IS_FATAL ANY)
# UpgradeCode, VersionMin, VersionMax, Language, Attributes, Remove, ActionProperty
set(row_pattern "\n([^\t\r\n]*\t[^\t\r\n]*\t[^\t\r\n]*\t[^\t\r\n]*\t)([0-9]+)(\t[^\t\r\n]*\tWIX_UPGRADE_DETECTED)")
string(REGEX MATCH "${row_pattern}" row "${table}")
if(NOT row)
    message(FATAL_ERROR "${MSI} has no Upgrade row that finds earlier versions:\n${table}")
endif()
math(EXPR attributes "${CMAKE_MATCH_2} | ${max_inclusive}")
string(REPLACE "${row}" "\n${CMAKE_MATCH_1}${attributes}${CMAKE_MATCH_3}" table "${table}")
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/Upgrade.idt "${table}")
# msibuild replaces the whole table with the one imported.
execute_process(COMMAND ${MSIBUILD} ${MSI} -i Upgrade.idt WORKING_DIRECTORY ${WORK} COMMAND_ERROR_IS_FATAL ANY)
