/*
 * Defines the captions and error texts as wording pairs, Chinese first and English second, so a
 * change of meaning has to be made in both halves.
 */
#include "host/app/Cadstrs.h"

namespace pds::host::Cadstrs {

const TLocalString SImportDefinedPart(u"导入预定义零件",
    "Import defined part");
const TLocalString SEditPartError(u"零件无法定义：轮廓未闭合或相互交叉。",
    "The part cannot be defined: its contours are open or cross each other.");
const TLocalString SImportPart(u"导入零件",
    "Import part");
const TLocalString SImportFileNotExists(u"要导入的文件不存在。",
    "The file to import does not exist.");
const TLocalString SExcelUnInstalled(u"没有安装电子表格程序。",
    "No spreadsheet application is installed.");

} // namespace pds::host::Cadstrs
