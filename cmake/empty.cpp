// An empty translation unit for folders that have no code yet.
