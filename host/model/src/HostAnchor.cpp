namespace hostsim {}
