#pragma once

#include "IbaData.h"

// Operations on a loaded IBA piece model that the conversion road does not call: a deep copy,
// the graded bounding box, one more dimension, the remapping of a dimension's sizes through a
// size-list translation, and the merging of stray notch lines and cut-out lines.
namespace QorSystem {

int IBADataCreateCopy(void** copy, void* model);
// 3 for a null model or one without points; a flat box is widened to 100 units.
int IBADataGetMinMaxInfo(void* model, int* min_x, int* min_y, int* max_x, int* max_y);
// One dimension more, with one size and a zero delta for every point.
int IBADataAddDimension(void* model);
// Takes the translated sizes of piece `piece` of the translation for dimension dim.
int IBADataApplyBSLTransform(void* model, unsigned dim, void* translation, int piece);

iba_file_data* ibadata_create_copy(iba_file_data const* model);
int ibadata_apply_bsl_transform(iba_file_data* model, unsigned dim, void* translation, int piece);

// Notch and cut-out merging.
void ibadata_merge_notches(iba_file_data* model);
int ibadata_try_merge_notch(iba_file_data* model, unsigned line);
int ibadata_merge_notch_inline(iba_file_data* model, unsigned notch_line, unsigned target_line, unsigned i, unsigned j);
int ibadata_find_coords_in_line(iba_file_data const* model, unsigned line, int x, int y);
int ibadata_are_lines_equal(iba_file_data const* model, unsigned a, unsigned b);
void ibadata_merge_cutout(iba_file_data* model, unsigned keep, unsigned remove);

} // namespace QorSystem
