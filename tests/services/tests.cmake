add_dependencies(${name}_test lumetras_assets_archive)
