// The plug-in module is made of the whole core library (and the leaf-library checks of the
// whole leaf library); this file only gives such a module target a source of its own.
namespace sorvane_module_anchor {}
