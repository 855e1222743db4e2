#pragma once

#include <string>
#include <vector>

// Turns loaded IBA piece models into AAMA DXF drawings with grade-rule files. The handle is an
// opaque iba2dxf_conversion. Results: 0 success, 2 bad handle or index, 3 the drawing model or
// the file refused, 4 the IBA models are missing or do not fit.
namespace QorSystem {

enum Iba2DxfFlag
{
    Iba2DxfWriteRules = 0x1,
    Iba2DxfDimensionsAsSets = 0x2,
    Iba2DxfPerModel = 0x4,
    Iba2DxfDrawingPerSimSize = 0x8,
    Iba2DxfInches = 0x10,
    Iba2DxfAnnotationMask = 0xFE0,
    Iba2DxfUnfoldMirror = 0x4000,
    Iba2DxfCombineSimSizes = 0x8000,
};

enum Iba2DxfResult
{
    Iba2DxfOk = 0,
    Iba2DxfBadArgument = 2,
    Iba2DxfRefused = 3,
    Iba2DxfModelsDoNotFit = 4,
};

struct tag_iba2dxf_piece
{
    void* model; // not owned
    std::string name;
    int quantity1 = 1;
    int quantity2 = 0;
    std::string fabric;
    std::string description;
    std::string category;
};

struct tag_iba2dxf_dxf
{
    void* drawing = nullptr; // owned
    std::string name;
};

struct iba2dxf_conversion
{
    std::vector<tag_iba2dxf_piece> pieces;
    std::vector<tag_iba2dxf_dxf> outputs;
    std::string directory;
    std::string model_name;
    int flags = 0;
    int main_dimension = 0;
    int second_dimension = 0;
    int sim_dimension = -1;
};

// Paths are built in 1024 bytes: a longer one is refused with 3.
enum
{
    Iba2DxfPathLimit = 1024
};

int IBA2DXFCreateConversion(void** handle, char* directory, char* model_name, int flags, int main_dimension,
                            int second_dimension);
int IBA2DXFReleaseConversion(void** handle);
int IBA2DXFAddIBAFile(void* handle, void* model, char* name, unsigned* index);
int IBA2DXFSetIBAProperties(void* handle, unsigned index, int quantity1, int quantity2, char* fabric);
int IBA2DXFConvert(void* handle);
int IBA2DXFGetNumFiles(void* handle, unsigned* count);
int IBA2DXFGetFileName(void* handle, unsigned index, char** name);
int IBA2DXFAssignFileName(void* handle, unsigned index, char* name);
// Writes directory/name.dxf and, with flag 0x1 or 0x2, its grade-rule files beside it.
int IBA2DXFWriteFile(void* handle, unsigned index);
// The buffer must hold strlen(directory) + strlen(name) + 6 bytes ("/", ".DXF" and the NUL).
int IBA2DXFGetFullFileName(void* handle, unsigned index, char* buffer);

// Direction in degrees [0, 360) from a point to its notch end.
double iba2dxf_get_notch_angle(int x, int y, int notch_x, int notch_y);
// The size label: a numeric size's value, else its name without trailing blanks (never the first
// character).
std::string iba2dxf_size_label(void* model, unsigned dimension, unsigned size);

} // namespace QorSystem
