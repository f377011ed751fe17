// The plug-in module is made of the whole core library; this file only gives the module
// target a source of its own.
namespace sorvane_module_anchor {}
